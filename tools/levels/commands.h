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

// Reads "A" or "A<separator>B", whole numbers and nothing else around them ("8" or "8-12" for a
// par range, "9" or "9x7" for a room). Returns how many numbers it read: 1 (second left as it
// was), 2, or 0 when the text is neither form.
int readNumberOrPair(const std::string& text, char separator, int& first, int& second);

// A whole number in [low, high] and nothing else; false (value untouched) when the text is not one.
bool wholeNumber(const std::string& text, long long low, long long high, long long& value);

// A number from 0 to 1 written with digits and at most one decimal point ("0.5", "1", ".75"), and
// nothing else; false (value untouched) otherwise.
bool readFraction(const std::string& text, double& value);
