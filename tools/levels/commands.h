// The subcommands of glissade-levels, each taking its own arguments and giving the exit status.
#pragma once

#include <string>
#include <vector>

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

int runCompile(const std::vector<std::string>& args);
int runDecompile(const std::vector<std::string>& args);
int runCheck(const std::vector<std::string>& args);
int runSolve(const std::vector<std::string>& args);
int runGenerate(const std::vector<std::string>& args);
int runDeepen(const std::vector<std::string>& args);
