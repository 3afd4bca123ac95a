// The option reader of glissade-levels: number texts, pairs, and whole command lines read
// against a table of options, good and bad, with the one error format.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "options.h"

namespace {

// One call of wholeNumber and its outcome. In rows where good is false the value is only a filler
// 0, and the loop does not compare it.
struct NumberCase {
    std::string text;
    // Both bounds belong to the range: with 0 to 100, "0" and "100" are accepted and "101" is
    // refused.
    long long low, high;
    bool good;
    long long value;  // when good
};

TEST(WholeNumber, TakesDecimalDigitsInRangeAndNothingElse)
{
    // "0" stands under two ranges, so the range is tested apart from the spelling. The text with a
    // zero byte gives its length, 2, since a plain literal would end at the zero and read as a
    // good "8". "\xff" "8" is two literals because a hex escape would take the 8 as one more
    // digit. The long numbers sit on and just past the ends of long long, where a careless sum
    // would overflow instead of refusing.
    const std::vector<NumberCase> cases = {
        {"8", 0, 100, true, 8},
        {"0", 0, 100, true, 0},
        {"100", 0, 100, true, 100},
        {"007", 0, 100, true, 7},
        {"101", 0, 100, false, 0},
        {"0", 1, 100, false, 0},
        {"", 0, 100, false, 0},
        {" 8", 0, 100, false, 0},
        {"8 ", 0, 100, false, 0},
        {"+8", 0, 100, false, 0},
        {"-8", 0, 100, false, 0},
        {"-", -10, 10, false, 0},
        {"-8", -10, 10, true, -8},
        {"--8", -10, 10, false, 0},
        {"8.0", 0, 100, false, 0},
        {"1e2", 0, 1000, false, 0},
        {"0x10", 0, 100, false, 0},
        {"12a", 0, 100, false, 0},
        {std::string("8\0", 2), 0, 100, false, 0},
        {"\xff" "8", 0, 100, false, 0},
        {"9223372036854775807", 0, LLONG_MAX, true, LLONG_MAX},
        {"9223372036854775808", 0, LLONG_MAX, false, 0},
        {"99999999999999999999999", 0, LLONG_MAX, false, 0},
        {"-9223372036854775808", LLONG_MIN, 0, true, LLONG_MIN},
        {"-9223372036854775809", LLONG_MIN, 0, false, 0},
    };
    for (const NumberCase& c : cases) {
        // This start value is no row's expected value and differs from the filler 0, so a reader
        // that cleared its output on a refused text would fail here.
        long long value = -12345;
        EXPECT_EQ(wholeNumber(c.text, c.low, c.high, value), c.good) << "'" << c.text << "'";
        EXPECT_EQ(value, c.good ? c.value : -12345) << "'" << c.text << "': a refused text leaves the value";
    }
}

TEST(Fraction, TakesANumberFromZeroToOneInDigitsAndOnePoint)
{
    // As with NumberCase, a refused row's value is a filler that is not compared.
    struct FractionCase {
        std::string text;
        bool good;
        double value;
    };
    // A digit on one side of the point is enough, so "0." and ".75" pass, but "." alone has none
    // and fails. "1e-1" would be 0.1, inside the range, and is refused for its spelling alone;
    // "1.5", "2" and "10" are well spelt and refused for their size.
    const std::vector<FractionCase> cases = {
        {"0.5", true, 0.5}, {"1", true, 1.0},    {"0", true, 0.0},     {".75", true, 0.75}, {"1.0", true, 1.0},
        {"0.", true, 0.0},  {"00.25", true, 0.25}, {"1.5", false, 0}, {"2", false, 0},     {"10", false, 0},
        {"", false, 0},     {".", false, 0},      {" 0.5", false, 0}, {"0.5 ", false, 0},  {"0,5", false, 0},
        {"-0.5", false, 0}, {"0.5.1", false, 0},  {"1e-1", false, 0}, {"half", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const FractionCase& c : cases) {
        // No accepted text can yield -1, as it lies outside 0 to 1, so finding it afterwards shows
        // that nothing was written.
        double value = -1;
        EXPECT_EQ(fraction(c.text, value), c.good) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(value, c.good ? c.value : -1) << "'" << c.text << "': a refused text leaves the value";
    }
}

// One call of numberOrPair. The count is 0 for a refused text, 1 for a lone number and 2 for a
// pair; an output that must stay unwritten is expected to be -1.
struct PairCase {
    std::string text;
    char separator;
    int numbers;  // what numberOrPair returns
    long long first, second;
};

TEST(NumberOrPair, ReadsOneOrTwoWholeNumbers)
{
    // A lone "8" leaves second alone; filling it in is left to the caller. "8-1000" has a good
    // first half but must still leave first at -1, so neither output may be written before both
    // halves are accepted. "9X7" shows that the separator's case counts.
    const std::vector<PairCase> cases = {
        {"8", '-', 1, 8, -1},     {"8-12", '-', 2, 8, 12},   {"9x7", 'x', 2, 9, 7},  {"9X7", 'x', 0, -1, -1},
        {"8-", '-', 0, -1, -1},   {"-12", '-', 0, -1, -1},   {"8-12-3", '-', 0, -1, -1},
        {" 8-12", '-', 0, -1, -1}, {"8 -12", '-', 0, -1, -1}, {"8-+12", '-', 0, -1, -1},
        {"8-1000", '-', 0, -1, -1}, {"", '-', 0, -1, -1},
    };
    for (const PairCase& c : cases) {
        // Set anew for every row, and below the range 0 to 999 used here, so a leftover -1 cannot
        // be mistaken for a number that was read.
        long long first = -1, second = -1;
        EXPECT_EQ(numberOrPair(c.text, c.separator, 0, 999, first, second), c.numbers) << "'" << c.text << "'";
        EXPECT_EQ(first, c.first) << "'" << c.text << "'";
        EXPECT_EQ(second, c.second) << "'" << c.text << "'";
    }
}

// What a small command's options hold after a good command line.
struct Read {
    // These defaults are what an option that is not given must leave behind. They differ from the
    // values the rows set: after "--par 8" high must be 999, which the default 99 could not pass
    // for.
    long long count = 5;
    int low = 6, high = 99;
    int width = 11, height = 11;
    bool quiet = false;
    std::string output;
    std::vector<std::string> avoid;
    std::vector<std::string> packs;
};

// One command line with the complete text expected on standard error. For a bad line, expected
// stays at its defaults and is not compared.
struct LineCase {
    std::vector<std::string> args;
    std::string error;  // empty: the line is good
    Read expected;
};

// Reads args with a table like a command's; error gets what was printed on standard error.
Read readLine(const std::vector<std::string>& args, bool& good, std::string& error)
{
    // The table's options and the pack list write into this object, so it must exist before the
    // table and last until readOptions has returned.
    Read read;
    const std::vector<Option> table = {
        numberOption("--count", 1, 10000, read.count),
        pairOption("--par", "MIN or MIN-MAX", '-', 1, 999, LoneNumber::UpToHighest, read.low, read.high),
        pairOption("--room", "N or WxH", 'x', 3, 13, LoneNumber::Twice, read.width, read.height),
        quietOption(read.quiet),
        outputOption(read.output),
        textsOption("--avoid", "a pack", read.avoid),
    };
    // The capture has to start before readOptions runs and be fetched once afterwards; the fetch
    // also gives standard error back, so the next call can capture again.
    testing::internal::CaptureStderr();
    // The word "trial" comes back in each expected message. Arguments that belong to no option are
    // gathered in read.packs, in their order.
    good = readOptions("trial", args, table, &read.packs);
    error = testing::internal::GetCapturedStderr();
    return read;
}

// Starts from the defaults and applies one change, so a row names just the fields its command line
// sets. The parameter is a plain function pointer, which a lambda converts to only if it captures
// nothing.
Read with(void (*change)(Read&))
{
    Read read;
    change(read);
    return read;
}

TEST(ReadOptions, ReadsATableOfOptionsAndNamesEveryMistakeTheSameWay)
{
    // A std::string rather than a literal, because the rows join it to literals with +, which two
    // literals do not allow.
    const std::string Try = " (try glissade-levels help trial)\n";
    // A lone number is completed by its option's LoneNumber rule: "--room 9" gives 9 by 9, "--par
    // 8" gives 8 to 999. Repeating --count keeps the last value, 4 after 3, while repeating
    // --avoid collects both. A single "-" counts as an unknown option, not as a pack.
    const std::vector<LineCase> cases = {
        {{}, "", Read{}},
        {{"a.txt", "--count", "7", "b.txt"}, "", with([](Read& r) { r.count = 7; r.packs = {"a.txt", "b.txt"}; })},
        {{"--par", "8"}, "", with([](Read& r) { r.low = 8; r.high = 999; })},
        {{"--par", "8-12"}, "", with([](Read& r) { r.low = 8; r.high = 12; })},
        {{"--room", "9"}, "", with([](Read& r) { r.width = 9; r.height = 9; })},
        {{"--room", "9x7"}, "", with([](Read& r) { r.width = 9; r.height = 7; })},
        {{"--quiet", "-o", "out.txt"}, "", with([](Read& r) { r.quiet = true; r.output = "out.txt"; })},
        {{"--output", "out.txt"}, "", with([](Read& r) { r.output = "out.txt"; })},
        {{"--avoid", "a.txt", "--avoid", "b.txt"}, "", with([](Read& r) { r.avoid = {"a.txt", "b.txt"}; })},
        {{"--count", "3", "--count", "4"}, "", with([](Read& r) { r.count = 4; })},
        // A value that looks like an option is still the value of the option before it.
        {{"-o", "--quiet"}, "", with([](Read& r) { r.output = "--quiet"; })},

        {{"--count"}, "glissade-levels: trial: --count needs a whole number from 1 to 10000" + Try, {}},
        {{"--count", " 8"}, "glissade-levels: trial: --count needs a whole number from 1 to 10000" + Try, {}},
        {{"--count", "+8"}, "glissade-levels: trial: --count needs a whole number from 1 to 10000" + Try, {}},
        {{"--count", "0"}, "glissade-levels: trial: --count needs a whole number from 1 to 10000" + Try, {}},
        {{"--count", "99999999999999999999"},
         "glissade-levels: trial: --count needs a whole number from 1 to 10000" + Try, {}},
        {{"--par", "8-"}, "glissade-levels: trial: --par needs MIN or MIN-MAX, whole numbers from 1 to 999" + Try, {}},
        {{"--room", "2"}, "glissade-levels: trial: --room needs N or WxH, whole numbers from 3 to 13" + Try, {}},
        {{"--room", "9 x7"}, "glissade-levels: trial: --room needs N or WxH, whole numbers from 3 to 13" + Try, {}},
        {{"-o"}, "glissade-levels: trial: -o needs a file name" + Try, {}},
        {{"-o", ""}, "glissade-levels: trial: -o needs a file name" + Try, {}},
        {{"--avoid", ""}, "glissade-levels: trial: --avoid needs a pack" + Try, {}},
        {{"--strict"}, "glissade-levels: trial: unknown option --strict" + Try, {}},
        {{"-"}, "glissade-levels: trial: unknown option -" + Try, {}},
        {{"--quiet=yes"}, "glissade-levels: trial: unknown option --quiet=yes" + Try, {}},
    };
    for (const LineCase& c : cases) {
        std::string line;
        // Brackets round each argument keep blanks and empty ones visible in a failure: "--count"
        // with " 8" prints as [--count][ 8].
        for (const std::string& arg : c.args)
            line += "[" + arg + "]";
        bool good = false;
        std::string error;
        const Read read = readLine(c.args, good, error);
        EXPECT_EQ(good, c.error.empty()) << line;
        EXPECT_EQ(error, c.error) << line;
        // The fields are compared only when the line was meant to be good and was read as good;
        // otherwise the two checks above have already told the story.
        if (!good || !c.error.empty())
            continue;
        EXPECT_EQ(read.count, c.expected.count) << line;
        EXPECT_EQ(read.low, c.expected.low) << line;
        EXPECT_EQ(read.high, c.expected.high) << line;
        EXPECT_EQ(read.width, c.expected.width) << line;
        EXPECT_EQ(read.height, c.expected.height) << line;
        EXPECT_EQ(read.quiet, c.expected.quiet) << line;
        EXPECT_EQ(read.output, c.expected.output) << line;
        EXPECT_EQ(read.avoid, c.expected.avoid) << line;
        EXPECT_EQ(read.packs, c.expected.packs) << line;
    }
}

TEST(ReadOptions, ACommandWithoutPacksRefusesAStrayArgument)
{
    bool quiet = false;
    testing::internal::CaptureStderr();
    // The null pointer in place of a pack list is what makes "stray" a mistake. It follows a valid
    // --quiet, so the reader must go on checking after an option it accepted.
    EXPECT_FALSE(readOptions("trial", {"--quiet", "stray"}, {quietOption(quiet)}, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glissade-levels: trial: unknown argument stray (try glissade-levels help trial)\n");
}

TEST(UsageError, WithoutACommandPointsToTheOverview)
{
    testing::internal::CaptureStderr();
    // usageError both prints the message and returns the exit code. With an empty command name,
    // the "name: " part is dropped and the hint points to --help instead of a command's help.
    EXPECT_EQ(usageError("", "unknown command 'frobnicate'"), ExitUsage);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glissade-levels: unknown command 'frobnicate' (try glissade-levels --help)\n");
}

}  // namespace
