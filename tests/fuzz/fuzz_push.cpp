// The rule itself: a random board (any bytes in both layers), any cell and any direction. A push
// ends, stays on the board, costs as many turns as its trace has moving legs and ends where the
// trace ends; the solved test and the slide never read outside the board. The board lives in a
// heap block of exactly its size, so a read past its last cell is an AddressSanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/rule.h"
#include "fuzz_check.h"

namespace {

int32_t int32At(const uint8_t* bytes)
{
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k)
        value |= static_cast<uint32_t>(bytes[k]) << (8 * k);
    return static_cast<int32_t>(value);
}

// The cell one step from `cell` in dir, or -1 off the board.
int stepFrom(int cell, Direction dir)
{
    const int column = cellColumn(cell) + columnStep(dir);
    const int row = cellRow(cell) + rowStep(dir);
    return isOnBoard(column, row) ? cellIndex(column, row) : -1;
}

}  // namespace

// Input: 225 ground bytes, 225 block bytes, then column, row and direction as little-endian 32-bit
// numbers. A short input leaves the rest of the board empty and pushes the block at (0, 0) left;
// a column, row or direction of one byte only is taken as a small number, so that most pushes
// land on the board.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<Board> board(new Board{});
    const size_t layerBytes = std::min<size_t>(size, 2 * CellCount);
    std::memcpy(board->groundLayer.data(), data, std::min<size_t>(layerBytes, CellCount));
    if (layerBytes > CellCount)
        std::memcpy(board->blockLayer.data(), data + CellCount, layerBytes - CellCount);
    const uint8_t* rest = data + layerBytes;
    const size_t restSize = size - layerBytes;
    uint8_t tail[12] = {};
    std::memcpy(tail, rest, std::min<size_t>(restSize, sizeof tail));
    int32_t column, row, dir;
    if (restSize >= 12) {
        column = int32At(tail);
        row = int32At(tail + 4);
        dir = int32At(tail + 8);
    } else {
        column = tail[0] % 16;
        row = tail[1] % 16;
        dir = tail[2] % 5;
    }

    const PushTrace trace = tracePush(*board, column, row, static_cast<Direction>(dir));
    const PushOutcome outcome = resolvePush(*board, column, row, static_cast<Direction>(dir));
    FUZZ_REQUIRE(trace.turns == static_cast<int>(trace.legs.size()), "a turn for each moving leg");
    FUZZ_REQUIRE(outcome.turns == trace.turns && outcome.finalCell == trace.finalCell,
                 "the outcome is the trace's end");
    if (trace.legs.empty()) {
        if (isOnBoard(column, row))
            FUZZ_REQUIRE(trace.finalCell == cellIndex(column, row), "a push that moves nothing ends where it began");
        else
            FUZZ_REQUIRE(trace.originCell == -1 && trace.finalCell == -1, "a push off the board has no cell");
    } else {
        FUZZ_REQUIRE(isOnBoard(column, row) && isBlockCode(board->blockLayer[cellIndex(column, row)]),
                     "only a block on the board moves");
        int at = trace.originCell;
        for (const PushLeg& leg : trace.legs) {
            FUZZ_REQUIRE(!leg.cells.empty(), "a leg moves at least one cell");
            for (int cell : leg.cells) {
                FUZZ_REQUIRE(cell == stepFrom(at, leg.direction), "a leg goes a cell at a time in its direction");
                FUZZ_REQUIRE(!isObstacleGround(board->groundLayer[cell]), "a block never enters an obstacle");
                FUZZ_REQUIRE(cell == trace.originCell || board->blockLayer[cell] <= 1,
                             "a block never enters another block's cell");
                at = cell;
            }
        }
        FUZZ_REQUIRE(trace.finalCell == trace.legs.back().cells.back(), "the push ends where its last leg ends");
        // Each leg starts from a different cell or in a different direction, so a push ends.
        FUZZ_REQUIRE(trace.turns <= 4 * CellCount, "no leg is started twice");

        Board after = *board;
        applyPush(after, trace.originCell, trace.finalCell);
        FUZZ_REQUIRE(after.blockLayer[trace.finalCell] == board->blockLayer[trace.originCell],
                     "the block stands where the push ended");
    }

    for (Direction d : {DirLeft, DirRight, DirUp, DirDown}) {
        const int distance = slideDistance(*board, column, row, d, trace.originCell);
        FUZZ_REQUIRE(distance >= -1 && distance < BoardSize, "a slide stays on the board");
    }
    isSolvedBoard(*board);
    splitLayers(*board);
    return 0;
}
