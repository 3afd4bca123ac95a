// The solver: least turn counts of hand-made levels, and its lower bound held against exhaustive search.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/rule.h"
#include "levels/pack_check.h"
#include "levels/solver.h"
#include "levels/turn_bound.h"
#include "support/board_rows.h"

namespace {

// A level from rows drawn in the text legend; rows and columns not drawn are stone.
Layer levelFromRows(const std::vector<std::string>& rows) { return layerFromRows(rows, '#'); }

// A walled room of 13 x 13 floor cells with the given cells set.
Layer openRoom(std::initializer_list<std::pair<std::pair<int, int>, char>> cellsSet)
{
    std::vector<std::string> rows(BoardSize, std::string(BoardSize, '#'));
    for (int row = 1; row < BoardSize - 1; ++row)
        for (int column = 1; column < BoardSize - 1; ++column)
            rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = '.';
    for (auto [place, legend] : cellsSet)
        rows[static_cast<size_t>(place.second)][static_cast<size_t>(place.first)] = legend;
    return levelFromRows(rows);
}

void expectSolvedIn(const Layer& cells, int par, const char* name)
{
    const SolveResult result = solveLevel(cells);
    ASSERT_EQ(result.status, SolveStatus::Solved) << name;
    EXPECT_EQ(result.par, par) << name;
    const Replay replay = replayMoves(cells, result.moves);
    EXPECT_TRUE(replay.valid && replay.solved) << name << ": " << replay.fault;
    EXPECT_EQ(replay.turns, par) << name;
    EXPECT_EQ(replay.solvedAfter, static_cast<int>(result.moves.size())) << name;
}

TEST(Solver, FindsTheKnownLeastTurns)
{
    // One push along a corridor onto the ball, stopped by the stone behind it.
    expectSolvedIn(levelFromRows({"###", "#R..r#", "###"}), 1, "straight push");
    // Down, then right: two pushes of one turn each.
    expectSolvedIn(openRoom({{{1, 1}, 'R'}, {{1, 4}, '#'}, {{3, 3}, 'r'}, {{4, 3}, '#'}}), 2, "two single legs");
    // One push of two legs: the arrow at the corridor's end turns the block down onto the ball.
    expectSolvedIn(levelFromRows({"######", "#R..v#", "####.#", "####r#", "######"}), 2, "arrow turns the block");
    // Two red blocks for two red balls: either block may take either ball.
    expectSolvedIn(openRoom({{{1, 1}, 'R'}, {{13, 13}, 'R'}, {{13, 1}, 'r'}, {{1, 13}, 'r'}}), 2,
                   "interchangeable blocks");
    // The blue block is the red block's stopper: it must come down first, then red slides onto the ball.
    expectSolvedIn(openRoom({{{1, 7}, 'R'}, {{7, 7}, 'r'}, {{8, 1}, 'B'}, {{8, 8}, '#'}}), 2, "a block as a stopper");
}

TEST(Solver, PushThroughAClosedArrowPath)
{
    // Pushed right, the block turns back at '<', passes its own start, turns again at '>', and
    // would start the leg from '<' leftwards a second time: the push ends on the '<' after three
    // moving legs. Only from there can it go down onto the ball: 3 + 1 turns.
    const Layer cells = levelFromRows({"########", "#.>R.<#", "#####.#", "#####r#", "#######"});
    const SolveResult result = solveLevel(cells);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.par, 4);
    EXPECT_EQ(result.moves, (std::vector<PushMove>{{3, 1, DirRight}, {5, 1, DirDown}}));
}

TEST(Solver, CheapestSolutionMayTakeMorePushes)
{
    // One push right solves it: along row 1, turned down, left and up by arrows onto the ball, four
    // turns. Down and then right costs two turns in two pushes, and that is the least.
    const Layer cells = openRoom({{{1, 1}, 'R'}, {{1, 4}, '#'}, {{4, 3}, '#'}, {{3, 2}, '#'}, {{6, 1}, 'v'},
                                  {{6, 5}, '<'}, {{3, 5}, '^'}, {{3, 3}, 'r'}});
    const Replay onePush = replayMoves(cells, {{1, 1, DirRight}});
    ASSERT_TRUE(onePush.solved);
    ASSERT_EQ(onePush.turns, 4);
    const SolveResult result = solveLevel(cells);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(result.par, 2);
    EXPECT_EQ(result.moves, (std::vector<PushMove>{{1, 1, DirDown}, {1, 3, DirRight}}));
}

TEST(Solver, TellsUnsolvableFromUnknown)
{
    // Nothing can stop a lone block on a ball in the middle of an empty room.
    EXPECT_EQ(solveLevel(openRoom({{{1, 1}, 'R'}, {{7, 7}, 'r'}})).status, SolveStatus::Unsolvable);
    // Two blocks can stop each other, but only along the walls and next to each other: the search
    // runs out of positions.
    const SolveResult searched = solveLevel(openRoom({{{1, 1}, 'R'}, {{13, 13}, 'B'}, {{7, 7}, 'r'}}));
    EXPECT_EQ(searched.status, SolveStatus::Unsolvable);
    EXPECT_GT(searched.statesExpanded, 1u);
    // A block walled in where it stands.
    EXPECT_EQ(solveLevel(openRoom({{{1, 1}, 'R'}, {{2, 1}, '#'}, {{1, 2}, '#'}, {{7, 7}, 'r'}})).status,
              SolveStatus::Unsolvable);
    // A blue ball without a blue block.
    EXPECT_EQ(solveLevel(openRoom({{{1, 1}, 'R'}, {{7, 7}, 'b'}})).status, SolveStatus::Unsolvable);
    // Stopped by its limit before the answer: unknown, not unsolvable.
    SolverLimits tight;
    tight.maxStates = 5;
    const Layer stopper = openRoom({{{1, 7}, 'R'}, {{7, 7}, 'r'}, {{8, 1}, 'B'}});
    EXPECT_EQ(solveLevel(stopper, tight).status, SolveStatus::Unknown);
    tight.maxStates = 1'000'000;
    tight.maxMemoryBytes = 1;
    EXPECT_EQ(solveLevel(stopper, tight).status, SolveStatus::Unknown);
}

// Every position reachable from a level's start, with the pushes between them, and the exact least
// turns from each to a solved board, by a plain Dijkstra search backwards from the solved ones.
struct ExhaustiveSpace {
    std::vector<Layer> positions;  // block layers
    std::vector<int> exact;        // -1 when no solved board can be reached
};

// A position's key for the search: the cell and colour of each block, in cell order.
std::string blocksKey(const Layer& blocks)
{
    std::string key;
    for (int cell = 0; cell < CellCount; ++cell)
        if (blocks[cell] != Empty) {
            key.push_back(static_cast<char>(cell));
            key.push_back(static_cast<char>(blocks[cell]));
        }
    return key;
}

ExhaustiveSpace exploreAll(const Layer& cells)
{
    ExhaustiveSpace space;
    const Board start = startBoard(cells);
    std::unordered_map<std::string, int> ids{{blocksKey(start.blockLayer), 0}};
    space.positions.push_back(start.blockLayer);
    std::vector<std::vector<std::pair<int, int>>> into(1);  // into[to]: (from, turns)
    for (size_t at = 0; at < space.positions.size(); ++at) {
        Board board = start;
        board.blockLayer = space.positions[at];
        forEachMovingPush(board, [&](const Board& next, int turns) {
            auto [it, added] = ids.emplace(blocksKey(next.blockLayer), static_cast<int>(space.positions.size()));
            if (added) {
                space.positions.push_back(next.blockLayer);
                into.emplace_back();
            }
            into[static_cast<size_t>(it->second)].emplace_back(static_cast<int>(at), turns);
        });
    }
    space.exact.assign(space.positions.size(), -1);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (size_t id = 0; id < space.positions.size(); ++id) {
        Board board = start;
        board.blockLayer = space.positions[id];
        if (isSolvedBoard(board))
            open.emplace(0, static_cast<int>(id));
    }
    while (!open.empty()) {
        const auto [cost, id] = open.top();
        open.pop();
        if (space.exact[static_cast<size_t>(id)] >= 0)
            continue;
        space.exact[static_cast<size_t>(id)] = cost;
        for (auto [from, turns] : into[static_cast<size_t>(id)])
            if (space.exact[static_cast<size_t>(from)] < 0)
                open.emplace(cost + turns, from);
    }
    return space;
}

// A small random level: a room of 3 to 5 cells a side, a few blocks of one or two colours,
// balls, arrows and stones.
Layer smallRandomLevel(std::mt19937& random)
{
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int width = 3 + pick(4);
    const int height = 3 + pick(3);
    std::vector<std::string> rows(static_cast<size_t>(height + 2), std::string(static_cast<size_t>(width + 2), '#'));
    for (int row = 1; row <= height; ++row)
        for (int column = 1; column <= width; ++column)
            rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = '.';
    int floorLeft = width * height;
    auto place = [&](char legend) {
        if (floorLeft == 0)
            return;
        --floorLeft;
        for (;;) {
            const int column = 1 + pick(width);
            const int row = 1 + pick(height);
            char& cell = rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
            if (cell == '.') {
                cell = legend;
                return;
            }
        }
    };
    const int stones = pick(4);
    for (int n = 0; n < stones; ++n)
        place('#');
    const int arrows = pick(4);
    for (int n = 0; n < arrows; ++n)
        place(">v<^"[pick(4)]);
    const int colours = 1 + pick(2);
    const int blocks = colours + pick(2);
    for (int n = 0; n < blocks; ++n)
        place("RB"[n % colours]);
    const int balls = 1 + pick(colours == 1 ? 2 : 3);
    for (int n = 0; n < balls && n < blocks; ++n)
        place("rb"[n % colours]);
    return levelFromRows(rows);
}

// Which sides of the board a room touches: there the board's edge stops blocks instead of a wall.
enum Sides : unsigned { NoSide = 0, LeftSide = 1, RightSide = 2, TopSide = 4, BottomSide = 8 };

// The kinds of board held to the exhaustive search, beyond the walled rooms above.
struct BoardKind {
    const char* name;         // the test's name
    const char* description;
    unsigned sides;           // the board edges the room runs up to
    int maxWidth, maxHeight;  // the room's size across a side it does not run the whole length of
    int minColours, maxColours;
    int extraBlocks;  // up to this many blocks more than balls, spread over the colours
    int fixedBlocks;  // up to this many fixed blocks ('X')
    int mixedBalls;   // up to this many mixed balls ('o')
    int trials;
};

// A small random level of a kind: a room of floor in a board of stone, running up to the board's
// edge on the kind's sides, with stones, arrows, fixed blocks, mixed balls, and blocks and balls of
// its colours; sometimes a colour has a ball more than it has blocks, so some levels have no solution.
Layer randomLevelOfKind(const BoardKind& kind, std::mt19937& random)
{
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const bool across = (kind.sides & LeftSide) && (kind.sides & RightSide);
    const bool down = (kind.sides & TopSide) && (kind.sides & BottomSide);
    const int width = across ? BoardSize : 2 + pick(kind.maxWidth - 1);
    const int height = down ? BoardSize : 2 + pick(kind.maxHeight - 1);
    const int left = (kind.sides & LeftSide) ? 0 : (kind.sides & RightSide) ? BoardSize - width : 1 + pick(BoardSize - width - 1);
    const int top = (kind.sides & TopSide) ? 0 : (kind.sides & BottomSide) ? BoardSize - height : 1 + pick(BoardSize - height - 1);
    Layer cells;
    cells.fill(Stone);
    std::vector<int> floor;
    for (int row = top; row < top + height; ++row)
        for (int column = left; column < left + width; ++column) {
            cells[cellIndex(column, row)] = Empty;
            floor.push_back(cellIndex(column, row));
        }
    std::shuffle(floor.begin(), floor.end(), random);
    auto place = [&](uint8_t code) {
        if (!floor.empty()) {
            cells[floor.back()] = code;
            floor.pop_back();
        }
    };
    for (int n = pick(3); n > 0; --n)
        place(Stone);
    for (int n = pick(3); n > 0; --n)
        place(static_cast<uint8_t>(ArrowRight + pick(4)));
    for (int n = pick(kind.fixedBlocks + 1); n > 0; --n)
        place(FixedBlock);
    for (int n = pick(kind.mixedBalls + 1); n > 0; --n)
        place(MixedBall);
    const int colours = kind.minColours + pick(kind.maxColours - kind.minColours + 1);
    const int shortColour = pick(6) == 0 ? pick(colours) : -1;  // the colour with a ball too many
    for (int colour = 0; colour < colours; ++colour) {
        place(static_cast<uint8_t>(RedTarget + colour));
        if (colour != shortColour)
            place(static_cast<uint8_t>(RedBlock + colour));
    }
    for (int n = pick(kind.extraBlocks + 1); n > 0; --n)
        place(static_cast<uint8_t>(RedBlock + pick(colours)));
    return cells;
}

// Holds the bound and the search's answer to an exhaustive search of a level's whole space: the
// bound never exceeds the exact remaining cost of any reachable position, and the search finds the
// exact least cost, or Unsolvable exactly when no solved position can be reached.
struct KindTally {
    int solvable = 0, unsolvable = 0, positionsChecked = 0, tightAtStart = 0;
};

void checkAgainstExhaustiveSearch(const Layer& cells, const std::string& where, KindTally& tally)
{
    const ExhaustiveSpace space = exploreAll(cells);
    const TurnBound bound(cells);
    Board board = startBoard(cells);
    for (size_t id = 0; id < space.positions.size(); ++id) {
        board.blockLayer = space.positions[id];
        const int estimate = bound.estimate(board);
        const int exact = space.exact[id];
        if (exact >= 0) {
            ASSERT_LE(estimate, exact) << where << ", position " << id;
            ++tally.positionsChecked;
        }
    }
    const SolveResult result = solveLevel(cells);
    if (space.exact[0] < 0) {
        ++tally.unsolvable;
        EXPECT_EQ(result.status, SolveStatus::Unsolvable) << where;
        return;
    }
    ++tally.solvable;
    ASSERT_EQ(result.status, SolveStatus::Solved) << where;
    EXPECT_EQ(result.par, space.exact[0]) << where;
    const Replay replay = replayMoves(cells, result.moves);
    EXPECT_TRUE(replay.solved && replay.turns == result.par) << where;
    board.blockLayer = space.positions[0];
    tally.tightAtStart += bound.estimate(board) == space.exact[0];
}

TEST(SolverBound, NeverExceedsTheExactRemainingCost)
{
    std::mt19937 random(20261215);
    KindTally tally;
    for (int trial = 0; trial < 300; ++trial) {
        const Layer cells = smallRandomLevel(random);
        checkAgainstExhaustiveSearch(cells, "trial " + std::to_string(trial), tally);
        if (HasFatalFailure())
            return;
    }
    // The random levels must exercise both answers, or the comparison above proves little.
    EXPECT_GT(tally.solvable, 30);
    EXPECT_LT(tally.solvable, 300);
    RecordProperty("positions", tally.positionsChecked);
    RecordProperty("tight_at_start", tally.tightAtStart);
}

const BoardKind BoardKinds[] = {
    {"CornerRoom", "a corner room: the edge on two sides", LeftSide | TopSide, 5, 4, 1, 2, 2, 0, 0, 150},
    {"RightEdge", "a room on the right edge", RightSide, 5, 4, 1, 2, 2, 0, 0, 100},
    {"BottomEdge", "a room on the bottom edge", BottomSide, 5, 4, 1, 2, 2, 0, 0, 100},
    {"StripAcross", "a strip across the board: the edge left and right", LeftSide | RightSide, 15, 2, 1, 2, 1, 1, 1, 40},
    {"StripDown", "a strip down the board: the edge at top and bottom", TopSide | BottomSide, 2, 15, 1, 2, 1, 1, 1, 40},
    {"FixedAndMixedInACorner", "a corner room with fixed blocks and mixed balls", RightSide | BottomSide, 5, 4, 1, 2, 2, 2,
     2, 150},
    {"FixedAndMixedWalled", "a walled room with fixed blocks and mixed balls", NoSide, 5, 4, 1, 2, 2, 2, 2, 150},
    {"ThreeColours", "three colours, more blocks than balls, on the top edge", TopSide, 4, 3, 3, 3, 2, 1, 1, 80},
    {"FourColoursWalled", "four colours, more blocks than balls", NoSide, 3, 3, 4, 4, 1, 1, 1, 60},
    {"FourColoursInACorner", "four colours in a corner", LeftSide | BottomSide, 4, 3, 4, 4, 1, 0, 1, 60},
};

// gtest names a failing kind by its description, not its bytes.
void PrintTo(const BoardKind& kind, std::ostream* out) { *out << kind.description; }

class SolverBoundOnKind : public ::testing::TestWithParam<BoardKind> {};

TEST_P(SolverBoundOnKind, NeverExceedsTheExactRemainingCost)
{
    const BoardKind& kind = GetParam();
    const std::string name = kind.name;
    std::seed_seq seed(name.begin(), name.end());
    std::mt19937 random(seed);
    KindTally tally;
    for (int trial = 0; trial < kind.trials; ++trial) {
        const Layer cells = randomLevelOfKind(kind, random);
        checkAgainstExhaustiveSearch(cells, std::string(kind.description) + ", trial " + std::to_string(trial), tally);
        if (HasFatalFailure())
            return;
    }
    // Each kind must give both answers, or its comparison proves little.
    EXPECT_GT(tally.solvable, kind.trials / 10);
    EXPECT_GT(tally.unsolvable, 0);
    RecordProperty("positions", tally.positionsChecked);
    RecordProperty("tight_at_start", tally.tightAtStart);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SolverBoundOnKind, ::testing::ValuesIn(BoardKinds),
                         [](const ::testing::TestParamInfo<BoardKind>& info) { return std::string(info.param.name); });

}  // namespace
