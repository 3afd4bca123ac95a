// The one reader of glissade-levels options and numbers, and its one error format.
#include "options.h"

#include <cstdio>

// Turns argument strings into typed values through a table of Option entries. The maker functions
// build entries whose read function checks a text with the number readers and stores it by
// reference, so the variables must outlive the table. readOptions walks the arguments, finds the
// entry for each and calls its read function, stopping at the first mistake. Values stored before
// that mistake stay stored, so a caller should drop its options on false. Mistakes found there are
// printed through usageError, whose return value lets a caller print and return the exit status in
// one statement.
int usageError(const std::string& command, const std::string& message)
{
    if (command.empty())
        std::fprintf(stderr, "glissade-levels: %s (try glissade-levels --help)\n", message.c_str());
    else
        std::fprintf(stderr, "glissade-levels: %s: %s (try glissade-levels help %s)\n", command.c_str(),
                     message.c_str(), command.c_str());
    return ExitUsage;
}

bool wholeNumber(const std::string& text, long long low, long long high, long long& value)
{
    // When low is 0 or more, a '-' is left in place and fails the digit test below.
    const bool negative = low < 0 && !text.empty() && text[0] == '-';
    const size_t first = negative ? 1 : 0;
    // Refuses the empty text and a lone "-".
    if (text.size() <= first)
        return false;
    // Built towards the sign so that the most negative number fits too; a digit that would pass
    // the bound on that side ends the reading before anything overflows.
    long long read = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        const int digit = text[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
        // digit 7 gives LLONG_MAX and passes, while for 8 the bound drops to 922337203685477579
        // and the text is refused.
        if (negative ? read < (LLONG_MIN + digit) / 10 : read > (LLONG_MAX - digit) / 10)
            return false;
        read = negative ? read * 10 - digit : read * 10 + digit;
    }
    if (read < low || read > high)
        return false;
    value = read;
    return true;
}

bool fraction(const std::string& text, double& value)
{
    // Read by hand: the C library's readers follow the locale's decimal point and skip spaces.
    double read = 0, scale = 1;
    bool point = false, digits = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            // Before the point, a digit is taken while the value so far is at most 1. "15"
            // therefore gets through the loop and fails the final test, while "150" stops at its
            // 0, so a long whole part cannot grow without bound.
            point = true;
        } else if (c >= '0' && c <= '9' && (point || read <= 1)) {
            digits = true;
            if (point) {
                // ".75" adds 7 times 0.1, then 5 times 0.01.
                scale /= 10;
                read += (c - '0') * scale;
            } else {
                read = read * 10 + (c - '0');
            }
        } else {
            return false;  // another character, a second point, or a whole part past 1
        }
    }
    // Refuses "" and ".", which have no digit, and "1.5", which passes the loop; "1.0" is
    // accepted.
    if (!digits || read > 1)
        return false;
    value = read;
    return true;
}

int numberOrPair(const std::string& text, char separator, long long low, long long high, long long& first,
                 long long& second)
{
    const size_t split = text.find(separator);
    long long a = 0, b = 0;
    if (split == std::string::npos) {
        if (!wholeNumber(text, low, high, a))
            return 0;
        first = a;
        return 1;
    }
    // Both halves are read before either is stored. "8-" fails on its empty second half and
    // "8-12-14" on the second '-'.
    if (!wholeNumber(text.substr(0, split), low, high, a) || !wholeNumber(text.substr(split + 1), low, high, b))
        return 0;
    first = a;
    second = b;
    return 2;
}

std::string wholeNumberExpected(long long low, long long high)
{
    // LLONG_MAX as high means no real upper bound, so the message leaves it out.
    return "a whole number from " + std::to_string(low) + (high == LLONG_MAX ? "" : " to " + std::to_string(high));
}

namespace {

const Option* findOption(const std::vector<Option>& options, const std::string& argument)
{
    // Without the test for an empty shortName, an empty argument would match the first option that
    // has none.
    for (const Option& option : options)
        if (argument == option.name || (!option.shortName.empty() && argument == option.shortName))
            return &option;
    return nullptr;
}

}  // namespace

bool readOptions(const std::string& command, const std::vector<std::string>& args,
                 const std::vector<Option>& options, std::vector<std::string>* positional)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        const Option* option = findOption(options, argument);
        if (option == nullptr) {
            // A lone "-" counts as an option too, so it is refused rather than passed on as a
            // positional.
            const bool looksLikeOption = !argument.empty() && argument[0] == '-';
            if (looksLikeOption || positional == nullptr) {
                usageError(command, (looksLikeOption ? "unknown option " : "unknown argument ") + argument);
                return false;
            }
            positional->push_back(argument);
            continue;
        }
        if (!option->takesValue) {
            option->read("");
            continue;
        }
        // The next argument is the value whatever it looks like: "--seed --quiet" hands "--quiet"
        // to the number reader, which refuses it, but a text option would take it.
        if (i + 1 >= args.size() || !option->read(args[i + 1])) {
            usageError(command, argument + " needs " + option->expects);
            return false;
        }
        // Steps over the value just read, so that it is not taken for an argument of its own.
        ++i;
    }
    return true;
}

Option flagOption(const std::string& name, bool& into)
{
    return {name, "", false, "", [&into](const std::string&) {
                into = true;
                return true;
            }};
}

Option textOption(const std::string& name, const std::string& expects, std::string& into)
{
    return {name, "", true, expects, [&into](const std::string& text) {
                if (text.empty())
                    return false;
                into = text;
                return true;
            }};
}

Option textsOption(const std::string& name, const std::string& expects, std::vector<std::string>& into)
{
    return {name, "", true, expects, [&into](const std::string& text) {
                // Appends where textOption overwrites: there a repeated option keeps its last
                // value, here it keeps them all.
                if (!text.empty())
                    into.push_back(text);
                return !text.empty();
            }};
}

Option outputOption(std::string& into)
{
    Option option = textOption("--output", "a file name", into);
    option.shortName = "-o";
    return option;
}

Option quietOption(bool& into) { return flagOption("--quiet", into); }

Option seedOption(long long& into) { return numberOption("--seed", 0, LLONG_MAX, into); }

Option fractionOption(const std::string& name, double& into)
{
    return {name, "", true, "a number from 0 to 1, such as 0.5",
            [&into](const std::string& text) { return fraction(text, into); }};
}
