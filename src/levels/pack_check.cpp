// Structure checks of levels and the replay of stored solutions through the game's rule.
#include "levels/pack_check.h"

#include <array>

#include "core/level_record.h"
#include "core/rule.h"

namespace {

const char* const ColourNames[4] = {"red", "blue", "green", "yellow"};

}  // namespace

std::vector<std::string> structureFaults(const PackLevel& level)
{
    // Faults are gathered rather than stopping at the first, so one call reports everything wrong
    // with the layout.
    std::vector<std::string> faults;
    if (hasControlCharacter(level.title))
        faults.push_back("the title holds a control character");
    if (level.title.size() > static_cast<size_t>(LevelTitleSize))
        faults.push_back("the title is longer than 16 characters");

    // Both counts are indexed by colour, the distance of a code from the first block or target
    // code.
    std::array<int, 4> blocks{}, balls{};
    for (int cell = 0; cell < CellCount; ++cell) {
        const uint8_t code = level.cells[cell];
        if (isBlockCode(code))
            ++blocks[code - RedBlock];
        else if (isTargetCode(code))
            ++balls[code - RedTarget];
        else if (code > ArrowUp)
            faults.push_back("cell byte " + std::to_string(code) + " at column " + std::to_string(cellColumn(cell)) +
                             ", row " + std::to_string(cellRow(cell)) + " is no cell code");
    }
    // Spare blocks are fine, spare balls are not: three red balls and two red blocks give "3 red
    // balls but only 2 red blocks".
    for (int colour = 0; colour < 4; ++colour)
        if (balls[colour] > blocks[colour])
            faults.push_back(countOf(balls[colour], std::string(ColourNames[colour]) + " ball") + " but only " +
                             countOf(blocks[colour], std::string(ColourNames[colour]) + " block"));
    if (isSolvedBoard(startBoard(level.cells)))
        faults.push_back("the level is already solved at its start");
    return faults;
}

Replay replayMoves(const Layer& cells, const std::vector<PushMove>& moves)
{
    Replay replay;
    // The pushes run on a copy in play, built from the level's cells, and each push is judged on
    // the board the earlier ones left. The first push that fails ends the replay with valid still
    // false; turns then covers only the pushes before it.
    Board board = startBoard(cells);
    for (size_t n = 0; n < moves.size(); ++n) {
        const PushMove& move = moves[n];
        const int cell = cellIndex(move.column, move.row);
        const std::string name = "push " + std::to_string(n + 1) + " (" + formatMoves({move}) + ")";
        if (!isBlockCode(board.blockLayer[cell])) {
            replay.fault = name + " names a cell without a block";
            return replay;
        }
        const PushOutcome outcome = resolvePush(board, move.column, move.row, move.dir);
        // Zero turns means the block cannot move that way. Such a push is a fault, not a harmless
        // extra, so applyPush only sees pushes that move something.
        if (outcome.turns == 0) {
            replay.fault = name + " moves nothing";
            return replay;
        }
        applyPush(board, cell, outcome.finalCell);
        replay.turns += outcome.turns;
        // Only the first solved board is recorded. Later pushes may undo it, which is why solved
        // is worked out again after the last push.
        if (replay.solvedAfter < 0 && isSolvedBoard(board))
            replay.solvedAfter = static_cast<int>(n) + 1;
    }
    replay.valid = true;
    replay.solved = isSolvedBoard(board);
    return replay;
}

std::vector<std::string> solutionFaults(const PackLevel& level)
{
    std::vector<std::string> faults;
    // Par and Solution go together: a level with neither has nothing to check, and one without the
    // other is a fault. Past these three tests both can be dereferenced.
    if (!level.par && !level.solution)
        return faults;
    if (!level.solution) {
        faults.push_back("Par: without a Solution: that shows it");
        return faults;
    }
    if (!level.par) {
        faults.push_back("Solution: without a Par:");
        return faults;
    }
    const Replay replay = replayMoves(level.cells, *level.solution);
    if (!replay.valid) {
        faults.push_back("Solution: " + replay.fault);
        return faults;
    }
    const int count = static_cast<int>(level.solution->size());
    // An early solve is tested first, so a list that solves after push 3 of 5 gets this fault
    // whatever its last board looks like. An empty list has a count of 0 and cannot match here.
    if (replay.solvedAfter >= 1 && replay.solvedAfter < count)
        faults.push_back("Solution: solves the level after push " + std::to_string(replay.solvedAfter) + " of " +
                         std::to_string(count) + "; the game ends the level there");
    else if (!replay.solved)
        faults.push_back("Solution: does not solve the level");
    else if (replay.turns != *level.par)
        faults.push_back("Solution: takes " + countOf(replay.turns, "turn") + ", Par: says " +
                         std::to_string(*level.par));
    return faults;
}

LevelProof proveLevel(const PackLevel& level, const SolverLimits& limits, const ProgressReport& progress)
{
    LevelProof proof;
    // When the solver stops at a limit, none of the branches below applies: faults stays empty and
    // provenPar stays 0, so callers must read the status to tell this from a sound level. A faulty
    // Solution only keeps provenPar at 0; its faults are not copied here and have to be asked for
    // with solutionFaults.
    const SolveResult result = solveLevel(level.cells, limits, progress);
    proof.status = result.status;
    proof.least = result.par;
    proof.statesStored = result.statesStored;
    if (result.status == SolveStatus::Unsolvable)
        proof.faults.push_back(
            "unsolvable: no sequence of pushes solves the level, so a player who reaches it is stuck there");
    else if (result.status == SolveStatus::Solved && level.par && *level.par != result.par)
        proof.faults.push_back("Par: says " + std::to_string(*level.par) + ", but the level is solved in " +
                               countOf(result.par, "turn") + ": Par: must be the least");
    else if (result.status == SolveStatus::Solved && level.par && solutionFaults(level).empty())
        proof.provenPar = static_cast<uint16_t>(result.par);
    return proof;
}
