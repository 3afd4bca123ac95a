// Move lists ("C,R,D" separated by spaces), as in a text pack's Solution: line: any text is read
// or refused with an offset inside it, and what is read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/moves.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    int offset = -1;
    const auto moves = parseMoves(text, error, offset);
    if (!moves) {
        FUZZ_REQUIRE(!error.empty(), "a refusal says why");
        FUZZ_REQUIRE(offset >= 0 && static_cast<size_t>(offset) < size, "a refusal points into the text");
        return 0;
    }
    for (const PushMove& move : *moves) {
        FUZZ_REQUIRE(isOnBoard(move.column, move.row), "a move names a cell of the board");
        FUZZ_REQUIRE(isDirection(move.dir), "a move has one of the four directions");
    }
    const std::string written = formatMoves(*moves);
    std::string again;
    int againOffset = 0;
    const auto reread = parseMoves(written, again, againOffset);
    FUZZ_REQUIRE(reread && *reread == *moves, "written moves read back the same");
    return 0;
}
