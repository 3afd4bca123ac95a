// The free run of a block: how far it can slide before something stops it.
#include <gtest/gtest.h>

#include "core/rule.h"

namespace {

// Checks slideDistance, which counts the free cells between a block and whatever stops it. Boards
// are filled cell by cell from code pairs, without the text legend or splitLayers, so ground and
// blocks go straight into their own layers. Balls and arrows lie in the ground without ending the
// run, since turning belongs to the push and not to this count.
Board boardWith(std::initializer_list<std::pair<int, uint8_t>> ground, std::initializer_list<std::pair<int, uint8_t>> blocks)
{
    Board board;
    for (auto [cell, code] : ground)
        board.groundLayer[cell] = code;
    for (auto [cell, code] : blocks)
        board.blockLayer[cell] = code;
    return board;
}

struct DistanceCase {
    const char* name;
    Board board;
    int column, row;
    Direction dir;
    int expected;
};

TEST(SlideDistance, StopsAtObstaclesBlocksAndEdges)
{
    // The block's own cell is not counted: from column 2 the free row gives 14 - 2 = 12, and a
    // stone in column 9 leaves columns 3 to 8, which is 6.
    const DistanceCase cases[] = {
        {"free row to the right edge", boardWith({}, {{cellIndex(2, 4), RedBlock}}), 2, 4, DirRight, 12},
        {"on the left edge", boardWith({}, {{cellIndex(0, 4), RedBlock}}), 0, 4, DirLeft, 0},
        {"on the top edge", boardWith({}, {{cellIndex(3, 0), RedBlock}}), 3, 0, DirUp, 0},
        {"on the bottom edge", boardWith({}, {{cellIndex(3, 14), RedBlock}}), 3, 14, DirDown, 0},
        {"stone in column 9", boardWith({{cellIndex(9, 4), Stone}}, {{cellIndex(2, 4), RedBlock}}), 2, 4, DirRight, 6},
        {"fixed block next door", boardWith({{cellIndex(3, 4), FixedBlock}}, {{cellIndex(2, 4), RedBlock}}), 2, 4,
         DirRight, 0},
        {"another block three cells up",
         boardWith({}, {{cellIndex(2, 8), RedBlock}, {cellIndex(2, 5), BlueBlock}}), 2, 8, DirUp, 2},
        {"balls, mixed ball and a ground byte of 16 pass",
         boardWith({{cellIndex(5, 4), RedTarget}, {cellIndex(6, 4), MixedBall}, {cellIndex(7, 4), 200}},
                   {{cellIndex(2, 4), BlueBlock}}),
         2, 4, DirRight, 12},
        {"arrows do not stop the free run", boardWith({{cellIndex(2, 6), ArrowLeft}}, {{cellIndex(2, 4), RedBlock}}), 2,
         4, DirDown, 10},
    };
    for (const DistanceCase& c : cases)
        EXPECT_EQ(slideDistance(c.board, c.column, c.row, c.dir), c.expected) << c.name;
}

TEST(SlideDistance, VacatedCellDoesNotStop)
{
    Board board = boardWith({}, {{cellIndex(10, 4), RedBlock}, {cellIndex(2, 4), GreenBlock}});
    EXPECT_EQ(slideDistance(board, 2, 4, DirRight), 7);
    // The last argument names a cell whose block is treated as gone. The green block then runs
    // past column 10 to the edge, 12 cells instead of the 7 in columns 3 to 9.
    EXPECT_EQ(slideDistance(board, 2, 4, DirRight, cellIndex(10, 4)), 12);
}

}  // namespace
