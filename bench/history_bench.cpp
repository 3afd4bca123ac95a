// What the history of a level in play costs: the heap bytes it holds per step kept, on the
// deepest shipped level's solution replayed over and over, restarts included, past the bound.
// Usage: history_bench [PACK]; without a pack it reads levels/summit.txt. The last line is the figure.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "core/history.h"
#include "core/rule.h"
#include "levels/pack_text.h"

namespace {

// Every heap byte the program asks for and has not given back, counted by the operators below.
size_t liveBytes = 0;
constexpr size_t HeaderBytes = alignof(std::max_align_t);

}  // namespace

void* operator new(size_t size)
{
    void* block = std::malloc(size + HeaderBytes);
    if (!block)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    liveBytes += size;
    return static_cast<char*>(block) + HeaderBytes;
}

void operator delete(void* pointer) noexcept
{
    if (!pointer)
        return;
    char* block = static_cast<char*>(pointer) - HeaderBytes;
    liveBytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace {

struct Replay {
    Layer ground{};
    LevelPosition start;
    std::vector<PushMove> moves;
};

// The level with the highest par that carries its solution.
bool deepestLevel(const std::string& path, Replay& replay, int& par)
{
    const LoadedPack loaded = loadPack(path);
    par = -1;
    for (const PackLevel& level : loaded.pack.levels) {
        if (!level.par || !level.solution || *level.par <= par)
            continue;
        par = *level.par;
        Board board{level.cells, {}};
        splitLayers(board);
        replay.ground = board.groundLayer;
        replay.start = LevelPosition{board.blockLayer, {}, 0};
        replay.moves = *level.solution;
    }
    return par >= 0 && !replay.moves.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : GLISSADE_LEVELS_DIR "/summit.txt";
    if (argc > 2 || path == "-h" || path == "--help") {
        std::printf("usage: history_bench [PACK]   (default: levels/summit.txt)\n");
        return path == "-h" || path == "--help" ? 0 : 2;
    }
    Replay replay;
    int par = 0;
    if (!deepestLevel(path, replay, par)) {
        std::fprintf(stderr, "history_bench: %s has no level with a par and a solution\n", path.c_str());
        return 1;
    }

    LevelHistory history;
    LevelPosition position = replay.start;
    const size_t before = liveBytes;
    size_t steps = 0;
    size_t bytesAtLimit = 0;
    const size_t totalSteps = 5 * HistoryLimit;
    // The solution push by push, then a restart (a step of its own), again and again.
    while (steps < totalSteps) {
        for (const PushMove& move : replay.moves) {
            position.cursor = Cursor{move.column, move.row};
            const PushTransition transition = pushTransition(replay.ground, position, move.dir, PushMode::CursorStays);
            if (transition.trace.legs.empty())
                continue;
            rememberPosition(history, position);
            position = transition.after;
            if (++steps == HistoryLimit)
                bytesAtLimit = liveBytes - before;
        }
        rememberPosition(history, position);
        position = replay.start;
        if (++steps == HistoryLimit)
            bytesAtLimit = liveBytes - before;
    }
    const size_t bytesAtEnd = liveBytes - before;
    const size_t kept = history.count;
    std::printf("level of par %d, %zu pushes a replay; one position %zu bytes\n", par, replay.moves.size(),
                sizeof(LevelPosition));
    std::printf("after %zu steps: %zu heap bytes\n", HistoryLimit, bytesAtLimit);
    std::printf("after %zu steps (%zu kept): %zu heap bytes\n", steps, kept, bytesAtEnd);
    std::printf("history bytes per step: %zu\n", bytesAtEnd / kept);
    return 0;
}
