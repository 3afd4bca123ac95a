// The command line of a glissade-levels command: its options as a table, one reader for them all,
// the number readers, and the one format of a command line mistake.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

// The exit statuses of every command.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;  // a wrong command line

// One option a command takes. A flag takes no value; any other option takes the next argument,
// which read() stores and refuses (false) when it is not what expects describes.
struct Option {
    std::string name;         // "--seed"
    std::string shortName;    // "-o", or empty
    bool takesValue = true;
    std::string expects;      // what the value must be, for the message: "a whole number from 1 to 10000"
    std::function<bool(const std::string& value)> read;
};

// Reads a command's arguments against its options. Arguments that do not start with '-' are
// given to positional, in order; a command that takes none passes nullptr. On the first mistake
// prints it (usageError) and returns false.
bool readOptions(const std::string& command, const std::vector<std::string>& args,
                 const std::vector<Option>& options, std::vector<std::string>* positional);

// Prints "glissade-levels: COMMAND: MESSAGE (try glissade-levels help COMMAND)" on standard error,
// or without COMMAND and pointing to --help when command is empty; returns the usage exit status.
int usageError(const std::string& command, const std::string& message);

// A whole number in [low, high] written in decimal digits alone (a '-' before them when low is
// negative) and nothing else: no spaces, no '+', no number past the range however many digits it
// has. False, with value untouched, for anything else.
bool wholeNumber(const std::string& text, long long low, long long high, long long& value);

// A number from 0 to 1 written with digits and at most one decimal point ("0.5", "1", ".75") and
// nothing else. False, with value untouched, for anything else.
bool fraction(const std::string& text, double& value);

// "A" or "A<separator>B" with A and B whole numbers in [low, high] ("8" or "8-12" for a par
// range, "9" or "9x7" for a room). Returns how many numbers it read: 1 (second left as it was),
// 2, or 0 (both left as they were) when the text is neither form.
int numberOrPair(const std::string& text, char separator, long long low, long long high, long long& first,
                 long long& second);

// What a lone number stands for in a pair option: "--par 8" is 8 to the highest, "--room 9" is 9x9.
enum class LoneNumber { UpToHighest, Twice };

// What a whole number option's message says it needs: "a whole number from 1 to 10000", or
// "a whole number from 0" when any number that fits is taken.
std::string wholeNumberExpected(long long low, long long high);

// The options most commands share, and the readers of the common kinds of value. A text value
// may not be empty.
Option flagOption(const std::string& name, bool& into);
Option textOption(const std::string& name, const std::string& expects, std::string& into);
// Each use adds one more value ("--avoid A --avoid B").
Option textsOption(const std::string& name, const std::string& expects, std::vector<std::string>& into);
Option outputOption(std::string& into);  // -o FILE or --output FILE
Option quietOption(bool& into);          // --quiet
Option seedOption(long long& into);      // --seed N, any whole number from 0
Option fractionOption(const std::string& name, double& into);  // a number from 0 to 1

template <class Integer>
Option numberOption(const std::string& name, long long low, long long high, Integer& into)
{
    return {name, "", true, wholeNumberExpected(low, high), [low, high, &into](const std::string& text) {
                long long value = 0;
                if (!wholeNumber(text, low, high, value))
                    return false;
                into = static_cast<Integer>(value);
                return true;
            }};
}

// "N" or "N<separator>M" (form names it for the message, as "MIN or MIN-MAX").
template <class Integer>
Option pairOption(const std::string& name, const std::string& form, char separator, long long low, long long high,
                  LoneNumber lone, Integer& first, Integer& second)
{
    const std::string expects = form + ", whole numbers from " + std::to_string(low) + " to " + std::to_string(high);
    return {name, "", true, expects, [separator, low, high, lone, &first, &second](const std::string& text) {
                long long a = 0, b = 0;
                const int numbers = numberOrPair(text, separator, low, high, a, b);
                if (numbers == 0)
                    return false;
                if (numbers == 1)
                    b = lone == LoneNumber::Twice ? a : high;
                first = static_cast<Integer>(a);
                second = static_cast<Integer>(b);
                return true;
            }};
}
