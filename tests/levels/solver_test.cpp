// The solver: least turn counts of hand-made levels, and its lower bound held against exhaustive search.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "core/rule.h"
#include "levels/pack_check.h"
#include "levels/solver.h"

namespace {

// A level from rows drawn in the text legend; rows and columns not drawn are stone.
Layer levelFromRows(const std::vector<std::string>& rows)
{
    Layer cells;
    cells.fill(Stone);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const int code = cellCodeForChar(rows[row][column]);
            EXPECT_GE(code, 0) << "bad legend character in the fixture";
            cells[cellIndex(static_cast<int>(column), static_cast<int>(row))] = static_cast<uint8_t>(code);
        }
    return cells;
}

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

ExhaustiveSpace exploreAll(const Layer& cells)
{
    ExhaustiveSpace space;
    const Board start = startBoard(cells);
    std::map<Layer, int> ids{{start.blockLayer, 0}};
    space.positions.push_back(start.blockLayer);
    std::vector<std::vector<std::pair<int, int>>> into(1);  // into[to]: (from, turns)
    for (size_t at = 0; at < space.positions.size(); ++at) {
        Board board = start;
        board.blockLayer = space.positions[at];
        forEachMovingPush(board, [&](const Board& next, int turns) {
            auto [it, added] = ids.emplace(next.blockLayer, static_cast<int>(space.positions.size()));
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

TEST(SolverBound, NeverExceedsTheExactRemainingCost)
{
    std::mt19937 random(20261215);
    int solvable = 0, positionsChecked = 0, tightAtStart = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Layer cells = smallRandomLevel(random);
        const ExhaustiveSpace space = exploreAll(cells);
        const TurnBound bound(cells);
        Board board = startBoard(cells);
        for (size_t id = 0; id < space.positions.size(); ++id) {
            board.blockLayer = space.positions[id];
            const int estimate = bound.estimate(board);
            const int exact = space.exact[id];
            if (exact >= 0) {
                ASSERT_LE(estimate, exact) << "trial " << trial << ", position " << id;
                ++positionsChecked;
            }
        }
        // The search's answer is the exhaustive one.
        const SolveResult result = solveLevel(cells);
        if (space.exact[0] < 0) {
            EXPECT_EQ(result.status, SolveStatus::Unsolvable) << "trial " << trial;
        } else {
            ++solvable;
            ASSERT_EQ(result.status, SolveStatus::Solved) << "trial " << trial;
            EXPECT_EQ(result.par, space.exact[0]) << "trial " << trial;
            const Replay replay = replayMoves(cells, result.moves);
            EXPECT_TRUE(replay.solved && replay.turns == result.par) << "trial " << trial;
            board.blockLayer = space.positions[0];
            tightAtStart += bound.estimate(board) == space.exact[0];
        }
    }
    // The random levels must exercise both answers, or the comparison above proves little.
    EXPECT_GT(solvable, 30);
    EXPECT_LT(solvable, 300);
    RecordProperty("positions", positionsChecked);
    RecordProperty("tight_at_start", tightAtStart);
}

}  // namespace
