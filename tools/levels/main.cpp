// glissade-levels: compiles, decompiles, checks, solves and generates level packs.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

namespace {

const char* const Usage =
    "Usage: glissade-levels COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  compile PACK.txt [-o PACK.lpk]  turn a text pack into the level pack file the game reads\n"
    "                                  (default output: the same name ending in .lpk)\n"
    "  decompile PACK.lpk [-o FILE]    write a level pack file as text (default: standard output)\n"
    "  check PACK...                   check text or .lpk packs: every ball colour has enough blocks,\n"
    "                                  no level is solved at its start, titles fit, and in text packs\n"
    "                                  each Solution: replays to a solved board in exactly Par: turns;\n"
    "                                  across the text packs, every pair of variants that no Variant:\n"
    "                                  line declares is a fault (both levels, the cells that differ)\n"
    "  solve PACK [OPTIONS]            find the least turns for each level and one solution\n"
    "  generate [OPTIONS]              make candidate levels checked by the solver, as text\n"
    "  deepen [OPTIONS]                climb towards deeper levels by changing rooms a piece at a time\n"
    "  help [COMMAND]                  show this text or a command's options\n"
    "\n"
    "A PACK whose name ends in .lpk is a level pack file; any other name is a text pack.\n"
    "Columns and rows count from 0 to 14, as on the board; levels count from 1.\n"
    "Exit status: 0 when all went well, 1 when a pack has faults or a command failed,\n"
    "2 for a wrong command line.\n";

const char* const SolveUsage =
    "Usage: glissade-levels solve PACK [--level N] [--write] [--max-states N] [--max-memory MIB] [--quiet]\n"
    "\n"
    "Prints one line per level: LEVEL PAR VARIETY MOVES\n"
    "  LEVEL    the level's number, counted from 1\n"
    "  PAR      the least number of turns that solves it; 'unsolvable' when no reachable\n"
    "           position is solved; 'unknown' when a limit was reached first\n"
    "  VARIETY  different pushes over pushes in that solution, 0 to 1, rounded down (below 0.5,\n"
    "           the solution mostly repeats itself)\n"
    "  MOVES    one solution with that many turns: pushes C,R,D separated by spaces, the block\n"
    "           at column C and row R (from 0) pushed L(eft), R(ight), U(p) or D(own)\n"
    "\n"
    "Options:\n"
    "  --level N         solve only level N\n"
    "  --write           store Par: and Solution: of each solved level in the text pack\n"
    "                    (other lines stay as they are; the file is replaced only when all went well)\n"
    "  --max-states N    give up on a level (unknown) after N positions (default 5000000)\n"
    "  --max-memory MIB  give up on a level (unknown) before its search uses MIB mebibytes (default 2048)\n"
    "  --quiet           no progress messages on standard error\n";

const char* const GenerateUsage =
    "Usage: glissade-levels generate [OPTIONS]\n"
    "\n"
    "Makes random candidate levels, solves each, and prints those whose least turn count lies in\n"
    "the asked range as a text pack (with Par: and Solution:), as raw material for design.\n"
    "The same options give the same levels.\n"
    "\n"
    "Options:\n"
    "  --seed N          the random seed (default 1)\n"
    "  --count N         how many levels to keep (default 5)\n"
    "  --blocks N        blocks per level, 1 to 12 (default 4)\n"
    "  --colours N       block colours, 1 to 4 (default 2)\n"
    "  --balls N         balls per level, at most the blocks (default: as many as colours)\n"
    "  --arrows N        arrow cells per level (default 2)\n"
    "  --stones N        stones scattered inside the walled board (default 30)\n"
    "  --par MIN[-MAX]   keep levels whose least turn count is in this range (default 6-99)\n"
    "  --max-states N    positions searched per candidate before it is dropped (default 200000)\n"
    "  --tries N         give up after N candidates (default 100000)\n"
    "  -o FILE           write the levels to FILE instead of standard output\n"
    "  --quiet           no progress messages on standard error\n";

const char* const DeepenUsage =
    "Usage: glissade-levels deepen [OPTIONS]\n"
    "\n"
    "Makes levels by local search. Each level starts as a random walled room with one ball for every\n"
    "block; then pieces are moved, added and taken away one at a time (stones, fixed blocks, arrows,\n"
    "blocks and balls), and a change is kept when the level stays clean and its least turn count\n"
    "rises, or stays the same with no more pieces. A clean level is solved within --max-states\n"
    "positions, has no structure fault, moves every block in its optimal solution, does not fall\n"
    "apart into two parts that never touch each other's blocks and are played one after the other,\n"
    "repeats few of its pushes (different pushes over pushes, its variety, at least --min-variety),\n"
    "and is no variant of a level already kept (or given with --avoid): laid on it by a shift, a\n"
    "turn or mirror and a renaming of colours, it differs in more than 12 cells or a fifth of them.\n"
    "Prints the levels as a text pack with Par: and Solution:; progress goes to standard error.\n"
    "The same options give the same levels, unless --seconds or --minutes cut the search short.\n"
    "\n"
    "Options:\n"
    "  --seed N          the random seed (default 1)\n"
    "  --count N         how many levels to make, one climb each (default 1)\n"
    "  --blocks N        most blocks in a level, 1 to 12 (default 6)\n"
    "  --min-blocks N    fewest blocks a change may leave (default: --blocks)\n"
    "  --colours N       block colours, 1 to 4 (default 3)\n"
    "  --room N|WxH      the room's inside, 3 to 13 cells each way (default 11)\n"
    "  --stones N        stones, --fixed N fixed blocks and --arrows N arrows in the first\n"
    "                    candidate (defaults 12, 1 and 2)\n"
    "  --iterations N    changes tried for each level (default 2000)\n"
    "  --seconds N       stop after N seconds in all (or --minutes N), keeping the best so far\n"
    "  --max-states N    positions the solver may store for one candidate (default 300000);\n"
    "                    a candidate that needs more is rejected\n"
    "  --min-variety F   the least variety of a clean level's optimal solution, 0 to 1 (default 0.5)\n"
    "  --checkpoint N    also keep the climb's level every N iterations, when its par rose\n"
    "  --avoid PACK      reject variants of the levels of PACK too\n"
    "  --title WORD      titles are WORD 1, WORD 2, ... (default Deep)\n"
    "  -o FILE           write the levels to FILE instead of standard output\n"
    "  --quiet           no progress messages on standard error\n";

void printUsageOf(const std::string& command, std::FILE* out)
{
    if (command == "solve")
        std::fputs(SolveUsage, out);
    else if (command == "generate")
        std::fputs(GenerateUsage, out);
    else if (command == "deepen")
        std::fputs(DeepenUsage, out);
    else
        std::fputs(Usage, out);
}

bool wantsHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        printUsageOf(args.empty() ? "" : args.front(), stdout);
        return ExitOk;
    }
    if (wantsHelp(args)) {
        printUsageOf(command, stdout);
        return ExitOk;
    }
    if (command == "compile")
        return runCompile(args);
    if (command == "decompile")
        return runDecompile(args);
    if (command == "check")
        return runCheck(args);
    if (command == "solve")
        return runSolve(args);
    if (command == "generate")
        return runGenerate(args);
    if (command == "deepen")
        return runDeepen(args);
    std::fprintf(stderr, "glissade-levels: unknown command '%s' (try glissade-levels --help)\n", command.c_str());
    return ExitUsage;
}
