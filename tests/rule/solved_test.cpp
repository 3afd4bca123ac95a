// The solved test, the split of a level's blocks into their own layer, and the record rule.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/rule.h"
#include "support/board_rows.h"

namespace {

// Checks four rules on cell codes: when a board is solved, when a single block is home, how a
// level's cells are split into ground and blocks, and when a turn count is a new record. The
// solved cases draw the ground and lay blocks over it through boardFromRows, while the others work
// on raw codes or fill the layers by hand. Codes that stand for no cell, such as 16 and 255, are
// mixed in to show that they are treated as neither balls nor blocks.
struct SolvedCase {
    const char* name;
    std::vector<std::string> ground;
    std::vector<std::string> blocks;  // blocks on top of the ground
    bool solved;
};

TEST(IsSolvedBoard, EveryColouredBallNeedsABlockOfItsColour)
{
    // The rule runs from balls to blocks and not the other way: a block away from any ball does no
    // harm, and a board without balls counts as solved.
    const SolvedCase cases[] = {
        {"no balls at all", {"R.#.>"}, {}, true},
        {"an empty board", {}, {}, true},
        {"each ball carries its colour", {"rbgy"}, {"RBGY"}, true},
        {"a red ball without a block", {"rbgy"}, {".BGY"}, false},
        {"a blue ball without a block", {"rbgy"}, {"R.GY"}, false},
        {"a green ball without a block", {"rbgy"}, {"RB.Y"}, false},
        {"a yellow ball without a block", {"rbgy"}, {"RBG."}, false},
        {"a block of the wrong colour", {"rb"}, {"RG"}, false},
        {"two balls, colours swapped", {"rb"}, {"BR"}, false},
        {"one of two red balls empty", {"r.r"}, {"R.."}, false},
        {"extra blocks on floor, arrows, the mixed ball and a byte of 16", {"r.<o*"}, {"RBGYR"}, true},
        {"the mixed ball needs nothing", {"o.r"}, {"..R"}, true},
        {"bytes 16 and 255 are no balls", {"*@"}, {}, true},
    };
    for (const SolvedCase& c : cases)
        EXPECT_EQ(isSolvedBoard(boardFromRows(c.ground, c.blocks)), c.solved) << c.name;
}

TEST(IsSolvedBoard, LastCellOfTheBoardCounts)
{
    Board board;
    // A loop over the cells that ended one short would miss this ball and call the board solved.
    board.groundLayer[CellCount - 1] = YellowTarget;
    EXPECT_FALSE(isSolvedBoard(board));
    board.blockLayer[CellCount - 1] = YellowBlock;
    EXPECT_TRUE(isSolvedBoard(board));
}

TEST(IsBlockHome, OnlyABlockOnTheBallOfItsOwnColour)
{
    struct HomeCase {
        uint8_t ground, block;
        bool home;
    };
    // Equal codes are not a match: the ground must hold a ball and the block layer the block that
    // belongs to it.
    const HomeCase cases[] = {
        {RedTarget, RedBlock, true},      {BlueTarget, BlueBlock, true},  {GreenTarget, GreenBlock, true},
        {YellowTarget, YellowBlock, true}, {RedTarget, BlueBlock, false}, {YellowTarget, GreenBlock, false},
        {RedTarget, Empty, false},        // a ball without a block
        {MixedBall, RedBlock, false},     // the mixed ball asks for nothing
        {Empty, RedBlock, false},         {ArrowLeft, BlueBlock, false},
        {RedBlock, RedBlock, false},      // a block code left in the ground is no ball
        {RedTarget, RedTarget, false},    // only codes 2 to 5 are blocks
        {16, 255, false},                 {255, YellowBlock, false},
    };
    // The casts make the codes print as numbers, since a uint8_t sent to a stream comes out as a
    // character.
    for (const HomeCase& c : cases)
        EXPECT_EQ(isBlockHome(c.ground, c.block), c.home) << "ground " << int(c.ground) << ", block " << int(c.block);
}

TEST(SplitLayers, BlocksLeaveTheGroundAndNothingOldSurvives)
{
    Board board;
    board.blockLayer.fill(BlueBlock);  // the previous level's blocks, everywhere
    const uint8_t codes[] = {Empty, Stone, RedBlock, BlueBlock, GreenBlock, YellowBlock, FixedBlock, RedTarget,
                             MixedBall, ArrowUp, 16, 255};
    // The codes fill only the first cells and the rest of the ground stays floor, so the old blue
    // blocks there have to be cleared too.
    for (int i = 0; i < static_cast<int>(std::size(codes)); ++i)
        board.groundLayer[i] = codes[i];
    splitLayers(board);
    for (int i = 0; i < CellCount; ++i) {
        // Each cell is compared with the code it held before the split: a block code moves to the
        // block layer and leaves floor behind, and any other code stays where it was.
        const uint8_t code = i < static_cast<int>(std::size(codes)) ? codes[i] : uint8_t{Empty};
        if (isBlockCode(code)) {
            EXPECT_EQ(board.blockLayer[i], code) << "cell " << i;
            EXPECT_EQ(board.groundLayer[i], Empty) << "cell " << i;
        } else {
            EXPECT_EQ(board.blockLayer[i], Empty) << "cell " << i;
            EXPECT_EQ(board.groundLayer[i], code) << "cell " << i;
        }
    }
}

TEST(RecordRule, NoRecordOrALowerCountIsANewRecord)
{
    struct RecordCase {
        uint16_t turns, record;
        bool newRecord;
    };
    // A stored 0 means that there is no record, so any count beats it, even 999. Otherwise the
    // count has to be strictly lower, and 5 against 5 changes nothing.
    const RecordCase cases[] = {
        {7, 0, true},    // no record yet
        {0, 0, true},    // solved without moving: 0 becomes the entry, which still reads as no record
        {3, 5, true},    // lower
        {5, 5, false},   // equal
        {6, 5, false},   // higher
        {999, 0, true},
        {1, 65535, true},
    };
    for (const RecordCase& c : cases)
        EXPECT_EQ(isNewRecord(c.turns, c.record), c.newRecord) << c.turns << " against " << c.record;
}

}  // namespace
