// The commands of glissade-levels as one table, and what their files share: seeds, pack errors,
// progress times and where output goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "data/pars.h"
#include "levels/pack_text.h"
#include "levels/solver.h"
#include "options.h"

// One command: its name, the line the overview shows for it, its help and its run function,
// which takes the arguments after the name and gives the exit status.
struct Command {
    const char* name;
    const char* usage;    // "solve PACK [OPTIONS]"
    const char* summary;  // what the overview says of it; a line break goes on in the same column
    const char* help;     // what "glissade-levels help NAME" prints
    int (*run)(const std::vector<std::string>& args);
};

extern const std::vector<Command> Commands;

// Each in its own file, named after the command.
int runCompile(const std::vector<std::string>& args);
int runDecompile(const std::vector<std::string>& args);
int runCheck(const std::vector<std::string>& args);
int runSolve(const std::vector<std::string>& args);
int runGenerate(const std::vector<std::string>& args);
int runDeepen(const std::vector<std::string>& args);
extern const char* const CompileHelp;
extern const char* const DecompileHelp;
extern const char* const CheckHelp;
extern const char* const SolveHelp;
extern const char* const GenerateHelp;
extern const char* const DeepenHelp;

// The seed of the n-th level or candidate of a run started with --seed seed: the same options
// give the same levels, and runs with neighbouring seeds share none.
uint64_t levelSeed(long long seed, long long n);

// Prints the errors of a pack that did not read, one a line, on standard error.
void printFormatErrors(const std::vector<FormatError>& errors);

// Loads a pack; false, with its errors printed, when it did not read cleanly.
bool loadCleanPack(const std::string& path, LoadedPack& loaded);

// The one pack a command such as solve takes from its arguments; false, with the mistake
// printed, for none or more than one.
bool onePack(const std::string& command, const std::vector<std::string>& packs, std::string& path);

// Writes text to the file path through the safe writer, or to standard output when path is
// empty; false, with the error printed, when it could not.
bool writeOutput(const std::string& path, const std::string& text);

double secondsSince(std::chrono::steady_clock::time_point start);

// --max-states N and --max-memory MIB, as solve, check and compile take them: the rows of a
// command's option table, and the solver's limits once they are read.
struct LimitOptions {
    size_t maxStates = SolverLimits{}.maxStates;
    long long mebibytes = 0;  // 0: the solver's own default
    SolverLimits limits() const;
};
std::vector<Option> limitOptions(LimitOptions& into);

// Progress of a long search of level n (counted from 0) on standard error, about once a second;
// nothing when quiet.
ProgressReport searchProgress(size_t n, std::chrono::steady_clock::time_point start, bool quiet);

// What check finds in one pack that read cleanly; compile refuses a pack with faults.
struct PackVerdict {
    int faults = 0;
    int warnings = 0;
    ParTable pars;  // one a level: its Par: where the solver proved it the least, else 0
};

// Checks each level of a pack: its structure, its stored solution (text packs), and with the
// solver that it can be solved and that its Par: is the least. Prints each fault and warning on
// standard error with the level's place.
PackVerdict checkLevels(const LevelPack& pack, const LimitOptions& limits, bool quiet);

// Reports every pair of variants among the text packs' levels that no Variant: line declares, and
// the faults of their Variant: lines, on standard error; returns the number of faults. With
// listDeclared, also prints the declared pairs and a summary line on standard output.
int checkVariants(const std::vector<LevelPack>& packs, bool listDeclared);
