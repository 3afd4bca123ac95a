// The variant rule (one level laid on another by shift, turn, mirror and renaming of colours) and
// the variety of a solution.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "levels/variants.h"
#include "support/board_rows.h"

namespace {

// A small level in the top left or top right corner of the board, the rest floor.
Layer smallLevel(const std::vector<std::string>& topRows, bool atRight = false)
{
    std::vector<std::string> rows(BoardSize, std::string(BoardSize, '.'));
    for (size_t r = 0; r < topRows.size(); ++r)
        rows[r].replace(atRight ? BoardSize - topRows[r].size() : 0, topRows[r].size(), topRows[r]);
    return layerFromRows(rows);
}

// An 11x11 room with 68 non-floor cells (48 of wall), so that a fifth of them is more than 12.
const std::vector<std::string> LargeRoom = {
    "...............",
    ".#############.",
    ".#R....#....b#.",
    ".#..>....#...#.",
    ".#.#...X.....#.",
    ".#.....#..#..#.",
    ".#B.#.....r..#.",
    ".#.......#...#.",
    ".#..#..v...#.#.",
    ".#......#....#.",
    ".#.G.#....g..#.",
    ".#...#...#...#.",
    ".#############.",
    "...............",
    "...............",
};

// The large room with the first `count` cells of its top wall made fixed blocks.
Layer largeRoomWithFixedWall(int count)
{
    Layer cells = layerFromRows(LargeRoom);
    for (int c = 1; c < 1 + count; ++c)
        cells[cellIndex(c, 1)] = FixedBlock;
    return cells;
}

TEST(VariantRule, ShiftsTurnsMirrorsAndRecolouringsLieOnTheLevelExactly)
{
    const Layer level = smallLevel({"#####", "#R.>#", "#..b#", "#####"});
    struct Case {
        const char* name;
        Layer other;
    };
    const Case cases[] = {
        {"shifted", layerFromRows({"", "", "...#####", "...#R.>#", "...#..b#", "...#####"})},
        {"mirrored left to right, arrow turned round", smallLevel({"#####", "#<.R#", "#b..#", "#####"}, true)},
        {"turned a quarter, red and blue swapped", smallLevel({"####", "#B.#", "#..#", "#vr#", "####"})},
        {"turned half round", transformed(level, 2)},
        {"mirrored and turned", transformed(level, 5)},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(variantDistance(level, test.other), 0) << test.name;
        EXPECT_EQ(variantDistance(test.other, level), 0) << test.name;
    }
    // Every turn and mirror of a larger level, in all its detail, lies on it exactly.
    const Layer large = layerFromRows(LargeRoom);
    for (int symmetry = 0; symmetry < 8; ++symmetry)
        EXPECT_EQ(variantDistance(transformed(large, symmetry), large), 0) << symmetry;
}

TEST(VariantRule, ArrowsTurnWithTheBoardAndColoursRenameBlocksAndBallsAlike)
{
    const Layer level = smallLevel({"#####", "#R.>#", "#..b#", "#####"});
    // Mirrored, but the arrow still points right: one cell differs.
    EXPECT_EQ(variantDistance(level, smallLevel({"#####", "#>.R#", "#b..#", "#####"}, true)), 1);
    // The blue ball moved: one cell where it was, one where it is.
    EXPECT_EQ(variantDistance(level, smallLevel({"#####", "#R.>#", "#.b.#", "#####"})), 2);
    // Red block and blue ball swapped in colour: a renaming makes one of them right, not both.
    EXPECT_EQ(variantDistance(level, smallLevel({"#####", "#B.>#", "#..b#", "#####"})), 1);

    // A quarter turn clockwise takes the arrow right at (4, 3) of the large room to an arrow down
    // at (11, 4); the left-right mirror turns it into an arrow left at (10, 3).
    const Layer large = layerFromRows(LargeRoom);
    EXPECT_EQ(transformed(large, 1)[cellIndex(11, 4)], ArrowDown);
    EXPECT_EQ(transformed(large, 4)[cellIndex(10, 3)], ArrowLeft);
}

TEST(VariantRule, AtMostTwelveCellsDiffer)
{
    const Layer large = layerFromRows(LargeRoom);
    EXPECT_EQ(variantDistance(large, largeRoomWithFixedWall(12)), 12);
    EXPECT_TRUE(areVariants(largeRoomWithFixedWall(12), large));
    EXPECT_EQ(variantDistance(large, largeRoomWithFixedWall(13)), -1);
    EXPECT_FALSE(areVariants(largeRoomWithFixedWall(13), large));
}

TEST(VariantRule, AtMostAFifthOfTheLargerLevelsCellsDiffer)
{
    // 28 non-floor cells: a fifth of them is 5 (rounded down).
    const std::vector<std::string> rows = {"#######", "#R....#", "#..b..#", "#.B...#", "#...r.#", "#.....#", "#######"};
    const Layer level = layerFromRows(rows);
    auto withFixedWall = [&](int count) {
        Layer cells = level;
        for (int c = 0; c < count; ++c)
            cells[cellIndex(c, 0)] = FixedBlock;
        return cells;
    };
    EXPECT_EQ(variantDistance(level, withFixedWall(5)), 5);
    EXPECT_EQ(variantDistance(level, withFixedWall(6)), -1);
    // Levels whose sizes differ by more than the bound are never variants.
    EXPECT_FALSE(areVariants(level, layerFromRows(LargeRoom)));
}

TEST(VariantRule, PairsAreFoundAmongManyLevels)
{
    const Layer large = layerFromRows(LargeRoom);
    const std::vector<Layer> levels = {large, smallLevel({"#####", "#R.>#", "#..b#", "#####"}),
                                       transformed(largeRoomWithFixedWall(3), 6), largeRoomWithFixedWall(13),
                                       smallLevel({"#####", "#<.R#", "#b..#", "#####"}, true)};
    const std::vector<VariantPair> pairs = findVariantPairs(levels);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, 0u);
    EXPECT_EQ(pairs[0].second, 2u);
    EXPECT_EQ(pairs[0].differingCells, 3);
    EXPECT_EQ(pairs[1].first, 1u);
    EXPECT_EQ(pairs[1].second, 4u);
    EXPECT_EQ(pairs[1].differingCells, 0);
    // 13 fixed blocks from the plain room, but only 10 from the one with three.
    EXPECT_EQ(pairs[2].first, 2u);
    EXPECT_EQ(pairs[2].second, 3u);
    EXPECT_EQ(pairs[2].differingCells, 10);
    EXPECT_TRUE(isVariantOfAny(largeRoomWithFixedWall(4), {levels[1], levels[0]}));
    EXPECT_FALSE(isVariantOfAny(largeRoomWithFixedWall(13), {levels[1], levels[0]}));
}

// A text pack of the small level's rooms, each level's keys given.
LevelPack textPack(const std::vector<std::pair<std::string, std::vector<std::string>>>& levels)
{
    std::string text;
    for (const auto& [keys, rows] : levels) {
        text += keys;
        for (size_t r = 0; r < BoardSize; ++r) {
            std::string row = r < rows.size() ? rows[r] : "";
            row.resize(BoardSize, '.');
            text += row + "\n";
        }
        text += "\n";
    }
    const LoadedPack loaded = parseTextPack("t.txt", text);
    EXPECT_TRUE(loaded.errors.empty()) << describeError(loaded.errors.front());
    return loaded.pack;
}

TEST(VariantRule, ALevelMayDeclareTeachingPairsOfItsOwnPack)
{
    const std::vector<std::string> room = {"#####", "#R.>#", "#..b#", "#####"};
    const std::vector<std::string> moved = {"#####", "#R.>#", "#.b.#", "#####"};
    const std::vector<std::string> other = {"#######", "#R.>..#", "#.....#", "#..b..#", "#######"};
    const LevelPack lessons = textPack({{"Title: Room\n", room},
                                        {"Title: Moved\nVariant: Room\n", moved},
                                        {"Title: Other\nVariant: Room\nVariant: Nowhere\n", other}});
    const LevelPack slopes = textPack({{"Title: Again\n", room}});
    const std::vector<PackVariantPair> pairs = packVariantPairs({lessons, slopes});
    ASSERT_EQ(pairs.size(), 3u);
    // Room and Moved, declared; Room and Again, in two packs; Moved and Again, declared by neither.
    EXPECT_TRUE(pairs[0].declared);
    EXPECT_EQ(pairs[0].differingCells, 2);
    EXPECT_EQ(pairs[1].second.pack, 1u);
    EXPECT_FALSE(pairs[1].declared);
    EXPECT_FALSE(pairs[2].declared);
    EXPECT_EQ(variantDeclarationFaults(lessons),
              (std::vector<std::string>{"level 3: Variant: Room names a level that is no variant of this one",
                                        "level 3: Variant: Nowhere names no other level of the pack"}));
    EXPECT_TRUE(variantDeclarationFaults(slopes).empty());
}

TEST(Variety, DifferentPushesOverPushes)
{
    const PushMove round = {3, 4, DirRight}, back = {3, 4, DirLeft}, other = {5, 4, DirRight};
    EXPECT_DOUBLE_EQ(solutionVariety({round, back, other}), 1.0);
    EXPECT_DOUBLE_EQ(solutionVariety({round, other, round, round}), 0.5);
    EXPECT_DOUBLE_EQ(solutionVariety({round, round, round}), 1.0 / 3);
    EXPECT_DOUBLE_EQ(solutionVariety({}), 0.0);
    // Printed rounded down, so that a level shown at the minimum is never below it.
    EXPECT_EQ(formatVariety(0.57), "0.57");
    EXPECT_EQ(formatVariety(0.4999), "0.49");
    EXPECT_EQ(formatVariety(1.0 / 3), "0.33");
    EXPECT_EQ(formatVariety(1.0), "1.00");
}

}  // namespace
