// The checks of a pack's levels: layout faults, and stored solutions replayed through the game's rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/pack_check.h"

namespace {

// Row 1 of a walled board: "#R..r#" style corridors are enough to show each fault.
PackLevel corridorLevel(const std::string& row, const std::string& title = "Corridor")
{
    // The row is laid into row 1 from column 0, so "#R..r#" puts the block at column 1 and the
    // ball at column 4.
    PackLevel level;
    level.title = title;
    // Filling comes first, since the row then overwrites part of it. Everything outside the given
    // text stays stone, so a case holds no other blocks or balls.
    level.cells.fill(Stone);
    for (size_t column = 0; column < row.size(); ++column)
        level.cells[cellIndex(static_cast<int>(column), 1)] = static_cast<uint8_t>(cellCodeForChar(row[column]));
    return level;
}

TEST(StructureChecks, FindEachLayoutFault)
{
    struct Case {
        const char* name;
        PackLevel level;
        std::vector<std::string> faults;
    };
    // The bad byte replaces a stone far from the corridor, which is sound by itself, so this must
    // be the one fault found.
    PackLevel oddByte = corridorLevel("#R..r#");
    oddByte.cells[cellIndex(7, 3)] = 200;
    // Capitals are blocks and small letters are balls. In "#..R.#" no ball waits for a block, so
    // the level counts as solved; in "#GR.g#" the red block has no ball, which is no fault.
    const Case cases[] = {
        {"sound", corridorLevel("#R..r#"), {}},
        {"more red balls than red blocks", corridorLevel("#R.rr#"), {"2 red balls but only 1 red block"}},
        {"a ball without its colour", corridorLevel("#R.rb#"), {"1 blue ball but only 0 blue blocks"}},
        {"solved at the start", corridorLevel("#..R.#"), {"the level is already solved at its start"}},
        {"blocks without balls of their colour are allowed", corridorLevel("#GR.g#"), {}},
        {"cell byte outside the codes", oddByte, {"cell byte 200 at column 7, row 3 is no cell code"}},
        {"control character in the title", corridorLevel("#R..r#", "Tab\there"), {"the title holds a control character"}},
    };
    // The whole lists are compared, so a surplus fault fails a case just as a missing one does.
    for (const Case& c : cases)
        EXPECT_EQ(structureFaults(c.level), c.faults) << c.name;
}

TEST(SolutionChecks, ReplayThroughTheRule)
{
    // An absent solution and an empty one are different: std::nullopt means no Solution: line, an
    // empty vector a solution of no pushes.
    struct Case {
        const char* name;
        std::optional<int> par;
        std::optional<std::vector<PushMove>> solution;
        std::vector<std::string> faults;
    };
    // #R...r#  : pushing R right stops against the wall at column 5, on the ball: one turn.
    // A push left first moves nothing (the wall is next to it).
    const std::vector<PushMove> right{{1, 1, DirRight}};
    // In "not solved", par 0 agrees with zero pushes, which leaves the unsolved board as the only
    // fault. In the last case the first push already carries the block from column 1 to column 5,
    // so the second one names column 5.
    const Case cases[] = {
        {"no par, no solution", std::nullopt, std::nullopt, {}},
        {"right par", 1, right, {}},
        {"wrong par", 2, right, {"Solution: takes 1 turn, Par: says 2"}},
        {"par alone", 1, std::nullopt, {"Par: without a Solution: that shows it"}},
        {"solution alone", std::nullopt, right, {"Solution: without a Par:"}},
        {"empty cell", 1, std::vector<PushMove>{{2, 1, DirRight}},
         {"Solution: push 1 (2,1,R) names a cell without a block"}},
        {"push that moves nothing", 1, std::vector<PushMove>{{1, 1, DirLeft}, {1, 1, DirRight}},
         {"Solution: push 1 (1,1,L) moves nothing"}},
        {"not solved", 0, std::vector<PushMove>{}, {"Solution: does not solve the level"}},
        {"solved before the last push", 2, std::vector<PushMove>{{1, 1, DirRight}, {5, 1, DirLeft}},
         {"Solution: solves the level after push 1 of 2; the game ends the level there"}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no par or solution carries over from the one before.
        PackLevel level = corridorLevel("#R...r#");
        level.par = c.par;
        level.solution = c.solution;
        EXPECT_EQ(solutionFaults(level), c.faults) << c.name;
    }
}

}  // namespace
