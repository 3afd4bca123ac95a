// The deepening search: its room changes, the rules that reject a level, and that a seed repeats.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/cell_legend.h"
#include "levels/deepen.h"

namespace {

// A level from up to 15 rows of legend characters; missing rows and columns are stone.
Layer level(const std::vector<std::string>& rows)
{
    Layer cells;
    cells.fill(Stone);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            cells[cellIndex(static_cast<int>(c), static_cast<int>(r))] = static_cast<uint8_t>(cellCodeForChar(rows[r][c]));
    return cells;
}

PushMove push(int column, int row, Direction dir) { return PushMove{column, row, dir}; }

// Two rooms side by side, each with its own block and ball: push red right, then blue right.
const std::vector<std::string> TwoRooms = {
    "###############",
    "#R.r#B.b#######",
};
// Blue can only stop on its ball against red, which must get to its own ball first.
const std::vector<std::string> Stopper = {
    "###############",
    "#B...br########",
    "######.########",
    "######R########",
};
// Two red blocks shuttle along the bottom: 14 pushes, of which only 8 differ (variety 0.57).
const std::vector<std::string> Shuttle = {
    "...............",
    "...............",
    "...............",
    "...............",
    "....#######....",
    "....#..r..#....",
    "....#R....#....",
    "....#....##....",
    "....#...rR#....",
    "....#.....#....",
    "....#######....",
};
// The walled-in green block has nothing to do.
const std::vector<std::string> IdleGreen = {
    "###############",
    "#R.r#G#########",
};

struct Counts {
    int stones = 0, fixed = 0, arrows = 0, blocks = 0, balls = 0;
    bool operator==(const Counts&) const = default;
};

Counts countIn(const Layer& cells, const Room& room)
{
    Counts counts;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (!room.contains(cell))
            continue;
        const uint8_t code = cells[cell];
        counts.stones += code == Stone;
        counts.fixed += code == FixedBlock;
        counts.arrows += isArrowCode(code);
        counts.blocks += isBlockCode(code);
        counts.balls += isTargetCode(code);
    }
    return counts;
}

TEST(DeepenRoom, EmptyRoomIsWalledAndCentred)
{
    const Room room = centredRoom(5, 3);
    EXPECT_EQ(room.left, 5);
    EXPECT_EQ(room.top, 6);
    const Layer cells = emptyRoom(room);
    for (int cell = 0; cell < CellCount; ++cell) {
        const int c = cellColumn(cell), r = cellRow(cell);
        const bool wall = c >= 4 && c <= 10 && r >= 5 && r <= 9 && !room.contains(cell);
        EXPECT_EQ(cells[cell], wall ? Stone : Empty) << "column " << c << ", row " << r;
    }
}

// A 5x5 room holding a piece of every kind: two red blocks for one red ball, one blue of each.
Layer mutationFixture(const Room& room)
{
    Layer cells = emptyRoom(room);
    auto at = [&](int c, int r) -> uint8_t& { return cells[cellIndex(room.left + c, room.top + r)]; };
    at(0, 0) = Stone;
    at(1, 0) = Stone;
    at(2, 0) = FixedBlock;
    at(3, 0) = ArrowRight;
    at(0, 2) = RedBlock;
    at(1, 2) = RedBlock;
    at(2, 2) = BlueBlock;
    at(0, 4) = RedTarget;
    at(4, 4) = BlueTarget;
    return cells;
}

TEST(DeepenMutation, EachKindChangesOnePieceInsideTheRoom)
{
    const Room room = centredRoom(5, 5);
    DeepenKnobs knobs;
    knobs.blocks = 4;
    knobs.minBlocks = 2;
    knobs.colours = 2;
    const Layer start = mutationFixture(room);
    const Counts before = countIn(start, room);
    struct Case {
        Mutation kind;
        Counts after;
    };
    const Case cases[] = {
        {Mutation::MovePiece, before},
        {Mutation::AddStone, {3, 1, 1, 3, 2}},
        {Mutation::RemoveStone, {1, 1, 1, 3, 2}},
        {Mutation::AddFixed, {2, 2, 1, 3, 2}},
        {Mutation::RemoveFixed, {2, 0, 1, 3, 2}},
        {Mutation::AddArrow, {2, 1, 2, 3, 2}},
        {Mutation::RemoveArrow, {2, 1, 0, 3, 2}},
        {Mutation::TurnArrow, before},
        {Mutation::AddBlock, {2, 1, 1, 4, 2}},
        {Mutation::RemoveBlock, {2, 1, 1, 2, 2}},
        {Mutation::AddBall, {2, 1, 1, 3, 3}},
    };
    for (const Case& test : cases) {
        for (uint64_t seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE("kind " + std::to_string(static_cast<int>(test.kind)) + ", seed " + std::to_string(seed));
            Layer cells = start;
            SplitMix random(seed);
            ASSERT_TRUE(mutate(cells, room, knobs, test.kind, random));
            EXPECT_EQ(countIn(cells, room), test.after);
            int changed = 0;
            for (int cell = 0; cell < CellCount; ++cell) {
                if (cells[cell] == start[cell])
                    continue;
                ++changed;
                EXPECT_TRUE(room.contains(cell)) << "cell " << cell;
            }
            EXPECT_EQ(changed, test.kind == Mutation::MovePiece ? 2 : 1);
            if (test.kind == Mutation::RemoveBlock) {
                // Only a spare red may go: blue's one block serves its ball.
                EXPECT_NE(cells[cellIndex(room.left + 2, room.top + 2)], Empty);
            }
            if (test.kind == Mutation::AddBall) {
                // Blue has as many balls as blocks already, so the new ball is red.
                EXPECT_EQ(std::count(cells.begin(), cells.end(), RedTarget), 2);
            }
            if (test.kind == Mutation::TurnArrow) {
                const uint8_t turned = cells[cellIndex(room.left + 3, room.top)];
                EXPECT_TRUE(isArrowCode(turned));
                EXPECT_NE(turned, ArrowRight);
            }
        }
    }
}

TEST(DeepenMutation, RefusesChangesBeyondTheKnobsAndTheBalls)
{
    const Room room = centredRoom(5, 5);
    // One block and one ball of each colour, and nothing else.
    Layer cells = emptyRoom(room);
    cells[cellIndex(room.left, room.top)] = RedBlock;
    cells[cellIndex(room.left + 1, room.top)] = BlueBlock;
    cells[cellIndex(room.left, room.top + 4)] = RedTarget;
    cells[cellIndex(room.left + 1, room.top + 4)] = BlueTarget;
    DeepenKnobs knobs;
    knobs.blocks = 2;
    knobs.colours = 2;
    const Layer start = cells;
    for (Mutation kind : {Mutation::RemoveStone, Mutation::RemoveFixed, Mutation::RemoveArrow, Mutation::TurnArrow,
                          Mutation::AddBlock, Mutation::RemoveBlock, Mutation::AddBall, Mutation::RemoveBall}) {
        SplitMix random(3);
        EXPECT_FALSE(mutate(cells, room, knobs, kind, random)) << static_cast<int>(kind);
        EXPECT_EQ(cells, start);
    }
    // With room for more blocks, a second block may come, but a block that serves a ball never goes.
    knobs.blocks = 3;
    knobs.minBlocks = 2;
    SplitMix random(3);
    EXPECT_TRUE(mutate(cells, room, knobs, Mutation::AddBlock, random));
    EXPECT_FALSE(mutate(cells = start, room, knobs, Mutation::RemoveBlock, random));
}

TEST(DeepenRules, IdleBlocksAreTheOnesNeverPushed)
{
    const Layer cells = level(IdleGreen);
    EXPECT_EQ(idleBlocks(cells, {push(1, 1, DirRight)}), std::vector<int>{cellIndex(5, 1)});
    const Layer stopper = level(Stopper);
    EXPECT_EQ(idleBlocks(stopper, {push(6, 3, DirUp), push(1, 1, DirRight)}), std::vector<int>{});
    EXPECT_EQ(idleBlocks(stopper, {push(6, 3, DirUp)}), std::vector<int>{cellIndex(1, 1)});
}

TEST(DeepenRules, SplitsOnlyWhenThePartsNeverTouch)
{
    // Two rooms: after the first push each part replays alone, in either order.
    EXPECT_EQ(independentSplit(level(TwoRooms), {push(1, 1, DirRight), push(5, 1, DirRight)}), 1);
    EXPECT_EQ(independentSplit(level(TwoRooms), {push(5, 1, DirRight), push(1, 1, DirRight)}), 1);
    // Blue stops against red: without red, blue would slide on past its ball.
    EXPECT_EQ(independentSplit(level(Stopper), {push(6, 3, DirUp), push(1, 1, DirRight)}), -1);
    // One block pushed on both sides of every cut is never split.
    const Layer zigzag = level({"###############", "#R..#", "#...#", "#..r#"});
    EXPECT_EQ(independentSplit(zigzag, {push(1, 1, DirRight), push(3, 1, DirDown)}), -1);
    // Red stands in blue's way at the start: pushed aside first, it still belongs to blue's puzzle.
    const Layer inTheWay = level({"###############", "#B..R.b########", "####.##########", "####r##########"});
    EXPECT_EQ(independentSplit(inTheWay, {push(4, 1, DirDown), push(1, 1, DirRight)}), -1);
}

TEST(DeepenRules, EvaluationGivesEachRejectionItsReason)
{
    const SolverLimits limits{100000, size_t{64} << 20};
    const std::vector<Layer> none;
    // The stopper mirrored and turned, with one stone more: a variant.
    std::vector<Layer> variant = {transformed(level(Stopper), 5)};
    variant[0][cellIndex(7, 7)] = Empty;
    struct Case {
        const char* name;
        Layer cells;
        SolverLimits limits;
        const std::vector<Layer>* kept;
        double minVariety;
        Verdict verdict;
    };
    const Case cases[] = {
        {"stopper", level(Stopper), limits, &none, 0.5, Verdict::Clean},
        {"two rooms", level(TwoRooms), limits, &none, 0.5, Verdict::Splits},
        {"idle green", level(IdleGreen), limits, &none, 0.5, Verdict::IdleBlock},
        {"walled-in ball", level({"###############", "#R.#r##########"}), limits, &none, 0.5, Verdict::Unsolvable},
        {"ball without block", level({"###############", "#R.rb##########"}), limits, &none, 0.5, Verdict::Faulty},
        {"one position allowed", level(Stopper), SolverLimits{1, size_t{64} << 20}, &none, 0.5, Verdict::Unknown},
        {"variant of a kept level", level(Stopper), limits, &variant, 0.5, Verdict::Variant},
        {"shuttle, variety 0.57 below 0.6", level(Shuttle), limits, &none, 0.6, Verdict::LowVariety},
        {"shuttle, variety 0.57 above 0.5", level(Shuttle), limits, &none, 0.5, Verdict::Clean},
    };
    for (const Case& test : cases) {
        const Evaluation evaluation = evaluateLevel(test.cells, test.limits, *test.kept, test.minVariety);
        EXPECT_EQ(evaluation.verdict, test.verdict) << test.name << ": " << verdictName(evaluation.verdict);
    }
    EXPECT_EQ(evaluateLevel(level(Stopper), limits, none).par, 2);
}

TEST(DeepenSearch, SameSeedSameLevelAndTheLevelIsClean)
{
    DeepenKnobs knobs;
    knobs.blocks = 3;
    knobs.colours = 2;
    knobs.width = 6;
    knobs.height = 5;
    knobs.stones = 4;
    knobs.arrows = 1;
    knobs.fixedBlocks = 1;
    knobs.iterations = 60;
    knobs.limits = SolverLimits{20000, size_t{64} << 20};
    DeepLevel first, second, other;
    DeepenStats firstStats, secondStats, otherStats;
    ASSERT_TRUE(deepenLevel(knobs, 11, {}, first, firstStats, {}));
    ASSERT_TRUE(deepenLevel(knobs, 11, {}, second, secondStats, {}));
    ASSERT_TRUE(deepenLevel(knobs, 12, {}, other, otherStats, {}));
    EXPECT_EQ(first.cells, second.cells);
    EXPECT_EQ(first.par, second.par);
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(firstStats.verdicts, secondStats.verdicts);
    EXPECT_NE(first.cells, other.cells);

    const Evaluation again = evaluateLevel(first.cells, knobs.limits, {});
    EXPECT_EQ(again.verdict, Verdict::Clean);
    EXPECT_EQ(again.par, first.par);
    EXPECT_GT(firstStats.verdicts[static_cast<size_t>(Verdict::Clean)], 1);
    // Everything stayed in the room, and a level kept is refused as a variant the next time.
    const Room room = centredRoom(knobs.width, knobs.height);
    EXPECT_EQ(first.cells, [&] {
        Layer walls = emptyRoom(room);
        for (int cell = 0; cell < CellCount; ++cell)
            if (room.contains(cell))
                walls[cell] = first.cells[cell];
        return walls;
    }());
    EXPECT_EQ(evaluateLevel(transformed(first.cells, 2), knobs.limits, {first.cells}).verdict, Verdict::Variant);
}

TEST(DeepenSearch, StopEndsTheClimbWithTheBestSoFar)
{
    DeepenKnobs knobs;
    knobs.blocks = 2;
    knobs.colours = 2;
    knobs.width = 5;
    knobs.height = 5;
    knobs.stones = 3;
    knobs.arrows = 0;
    knobs.fixedBlocks = 0;
    knobs.iterations = 1000;
    knobs.limits = SolverLimits{20000, size_t{64} << 20};
    DeepLevel result;
    DeepenStats stats;
    long long asked = 0;
    ASSERT_TRUE(deepenLevel(knobs, 5, {}, result, stats, [&](const DeepenProgress& progress) {
        asked = progress.iteration;
        return progress.iteration >= 10;
    }));
    EXPECT_EQ(asked, 10);
    EXPECT_EQ(evaluateLevel(result.cells, knobs.limits, {}).par, result.par);
}

}  // namespace
