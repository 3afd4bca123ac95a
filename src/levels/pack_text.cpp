// Reading and writing level packs: the strict text form, the binary records, and rewriting Par and Solution.
#include "levels/pack_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "core/level_record.h"
#include "core/rule.h"
#include "data/files.h"

namespace {

constexpr int RowCount = BoardSize;

bool isBlankLine(const std::string& line)
{
    // An empty line counts as blank too, since nothing is found in it either.
    return line.find_first_not_of(" \t") == std::string::npos;
}

// A key line starts with a name of letters and digits followed by a colon.
// No legend character is a colon, so a board row is never taken for a key.
bool splitKeyLine(const std::string& line, std::string& key, std::string& value)
{
    // The value is handed over exactly as it follows the colon, spaces included, because titles
    // need them; readers that don't want them trim for themselves. The name may hold digits but
    // must start with a letter, so "15:" is no key. The casts matter: std::isalnum is undefined
    // for negative values, which a plain char can have.
    size_t n = 0;
    while (n < line.size() && std::isalnum(static_cast<unsigned char>(line[n])))
        ++n;
    if (n == 0 || n >= line.size() || line[n] != ':' || !std::isalpha(static_cast<unsigned char>(line[0])))
        return false;
    key = line.substr(0, n);
    value = line.substr(n + 1);
    return true;
}

std::string trimmed(const std::string& s)
{
    // Text of nothing but spaces and tabs gives an empty string; without this test the substr
    // below would start at npos and throw.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A well-formed sequence of three or four bytes starts at i: a character above U+07FF.
bool isLongerUtf8Sequence(const std::string& text, size_t i)
{
    // The top bits of the lead byte give the length: 1110 for three bytes, 11110 for four.
    // utf8ToLatin1 refuses the text in either case; the answer only picks which message it gives.
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return false;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return false;
    return true;
}

// Decodes UTF-8 into Latin-1 bytes. On a fault sets error and the 0-based character position.
bool utf8ToLatin1(const std::string& text, std::string& latin1, std::string& error, int& position)
{
    // Position counts characters, not bytes, so that a reported column is right even after
    // accented letters. On a fault it stays at the offending character, and latin1 holds what was
    // decoded before it.
    latin1.clear();
    size_t i = 0;
    position = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        if (lead < 0x80) {
            code = lead;
            i += 1;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size() && (text[i + 1] & 0xC0) == 0x80) {
            // The two bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, an e with an acute accent. A result
            // below 0x80, such as 0x41 from C1 81, should have been a single byte, and UTF-8
            // forbids such long forms.
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            if (code < 0x80) {
                error = "is not valid UTF-8";
                return false;
            }
            // Two bytes reach U+07FF; only up to U+00FF is Latin-1 (a title byte would keep the low 8 bits).
            if (code > 0xFF) {
                error = "has a character outside Latin-1, which the game cannot show";
                return false;
            }
            i += 2;
        } else if (isLongerUtf8Sequence(text, i)) {
            error = "has a character outside Latin-1, which the game cannot show";
            return false;
        } else {
            error = "is not valid UTF-8";
            return false;
        }
        // The check is made on the decoded code, so control characters written as two bytes are
        // caught as well as the plain ones, a tab among them.
        if (!isPrintableLatin1(code)) {
            error = "has a control character";
            return false;
        }
        latin1.push_back(static_cast<char>(code));
        ++position;
    }
    return true;
}

// Everything gathered from one paragraph of a text pack before it becomes a level.
struct Paragraph {
    std::vector<std::pair<int, std::string>> lines;  // line number and text
};

// Turns paragraphs into the header and the levels of the pack it was given. Paragraphs must arrive
// in file order, because sawHeader_ and sawLevel_ decide whether a header may still come. Faults
// go into out_.errors and reading goes on, so one run reports as many as it can. The pack is held
// by reference and must outlive the reader.
class TextPackReader {
public:
    TextPackReader(const std::string& path, LoadedPack& out) : path_(path), out_(out) {}

    void readParagraph(const Paragraph& paragraph)
    {
        // A paragraph is a header only if every line is Pack: or Author:; one other line makes it
        // a level. The paragraph must not be empty, since readLevel takes its first line without
        // asking.
        std::map<std::string, int> keys;  // key -> line, to find repeats
        bool headerOnly = true;
        for (const auto& [number, text] : paragraph.lines) {
            std::string key, value;
            if (!splitKeyLine(text, key, value) || (key != "Pack" && key != "Author"))
                headerOnly = false;
        }
        if (headerOnly) {
            readHeader(paragraph);
            return;
        }
        readLevel(paragraph);
    }

    bool sawLevel() const { return sawLevel_; }

private:
    void fail(int line, int column, const std::string& message)
    {
        out_.errors.push_back(FormatError{path_, line, column, message});
    }

    void readHeader(const Paragraph& paragraph)
    {
        // readParagraph has already split each of these lines with success, so the result of
        // splitKeyLine needs no check. A header that comes too late gets one error for each of its
        // lines, and nothing of it is stored.
        for (const auto& [number, text] : paragraph.lines) {
            std::string key, value;
            splitKeyLine(text, key, value);
            if (sawLevel_ || sawHeader_) {
                fail(number, 1, key + ": belongs in the pack header, before the first level");
                continue;
            }
            std::string& field = key == "Pack" ? out_.pack.packName : out_.pack.author;
            if (!field.empty()) {
                fail(number, 1, "repeated key " + key + ":");
                continue;
            }
            field = trimmed(value);
        }
        // Set only after the loop: set inside it, the flag would make Author: fail right after
        // Pack: in the same paragraph.
        sawHeader_ = true;
    }

    // How many lines at the start of the paragraph are Pack: or Author: lines.
    static size_t leadingHeaderLines(const Paragraph& paragraph)
    {
        size_t count = 0;
        std::string key, value;
        while (count < paragraph.lines.size() && splitKeyLine(paragraph.lines[count].second, key, value) &&
               (key == "Pack" || key == "Author"))
            ++count;
        return count;
    }

    void readLevel(const Paragraph& paragraph)
    {
        // Keys are read first, then the rows from top to bottom. The level joins the pack even
        // when parts of it are wrong, with those parts left at their defaults, so the errors must
        // be looked at before the levels are used.
        PackLevel level;
        level.firstLine = paragraph.lines.front().first;
        bool hasTitle = false;
        int rows = 0;
        int lastRowLine = level.firstLine;
        std::map<std::string, int> seen;
        // The first paragraph opening with Pack: or Author: and going on into a level is a pack
        // header run into the first level: the fault is the missing blank line, not the keys.
        const size_t headerLines = sawLevel_ || sawHeader_ ? 0 : leadingHeaderLines(paragraph);
        // The line at headerLines exists: a paragraph of nothing but header lines goes to
        // readHeader and never gets here. The error points at the first line after the header,
        // where the blank line belongs. The header lines themselves are skipped below, so they
        // cause no further errors.
        if (headerLines > 0)
            fail(paragraph.lines[headerLines].first, 1,
                 "a blank line must separate the pack header (Pack:, Author:) from the first level");
        // From here on a Pack: or Author: line is an error wherever it stands, even if this level
        // turns out to be faulty.
        sawLevel_ = true;
        for (size_t i = headerLines; i < paragraph.lines.size(); ++i) {
            const auto& [number, text] = paragraph.lines[i];
            std::string key, value;
            if (splitKeyLine(text, key, value)) {
                if (rows > 0) {
                    fail(number, 1, "key " + key + ": after the board rows; keys come first");
                    continue;
                }
                // Variant: may be repeated, each line adding one title to variantOf. Any other key
                // keeps its first value.
                if (seen.count(key) && key != "Variant") {
                    fail(number, 1, "repeated key " + key + ": (first on line " + std::to_string(seen[key]) + ")");
                    continue;
                }
                seen[key] = number;
                // rewriteSolutions adds new lines after this one, so they land among the keys and
                // before the board rows.
                level.lastKeyLine = number;
                // The 1-based column right after the colon: for "Par:" 3 + 2 = 5.
                const int valueColumn = static_cast<int>(key.size()) + 2;
                if (key == "Title") {
                    hasTitle = readTitle(level, value, number, valueColumn);
                } else if (key == "Variant") {
                    readVariantOf(level, value, number, valueColumn);
                } else if (key == "Par") {
                    level.parLine = number;
                    readPar(level, value, number, valueColumn);
                } else if (key == "Solution") {
                    level.solutionLine = number;
                    readSolution(level, value, number, valueColumn);
                } else if (key == "Pack" || key == "Author") {
                    fail(number, 1, key + ": belongs in the pack header, before the first level");
                } else {
                    fail(number, 1, "unknown key " + key + ": (a level takes Title:, Par:, Solution: and Variant:)");
                }
                continue;
            }
            lastRowLine = number;
            // The sixteenth row is reported once. It raises rows to 16, so the rows after it match
            // neither this test nor the next and pass without a message.
            if (rows == RowCount) {
                fail(number, 1, "more than 15 board rows in this level");
                ++rows;
                continue;
            }
            if (rows < RowCount)
                readRow(level, text, number, rows);
            ++rows;
        }
        // A Title: line that was refused has its own error already; seen keeps it from being
        // called missing as well.
        if (!hasTitle && !seen.count("Title"))
            fail(level.firstLine, 1, "level has no Title:");
        // With no rows at all, lastRowLine is still the level's first line, so the error has a
        // line to point at.
        if (rows < RowCount)
            fail(lastRowLine, 1, "level has " + countOf(rows, "board row") + ", it needs 15");
        out_.pack.levels.push_back(level);
    }

    bool readTitle(PackLevel& level, const std::string& value, int line, int column)
    {
        return readTitleText(level.title, value, line, column);
    }

    // A title as a Title: or Variant: line gives it. One space after the colon belongs to the key;
    // any others belong to the title.
    bool readTitleText(std::string& title, std::string value, int line, int column)
    {
        // The value is a copy, so the space can be cut off; the column moves along with it to keep
        // later errors in place. With two spaces after the colon, the title starts with one.
        if (!value.empty() && value[0] == ' ') {
            value.erase(0, 1);
            ++column;
        }
        std::string error;
        int position = 0;
        if (!utf8ToLatin1(value, title, error, position)) {
            fail(line, column + position, "title " + error);
            return false;
        }
        // The title is Latin-1 by now, one byte for each character, so its size is the number of
        // characters. The column given is that of the first one that does not fit.
        if (title.size() > static_cast<size_t>(LevelTitleSize)) {
            fail(line, column + LevelTitleSize,
                 "title is " + std::to_string(title.size()) + " characters long; at most 16 fit");
            title.clear();
            return false;
        }
        return true;
    }

    void readVariantOf(PackLevel& level, const std::string& value, int line, int column)
    {
        std::string title;
        // A title that was refused has left its error and is not added to the list.
        if (readTitleText(title, value, line, column))
            level.variantOf.push_back(title);
    }

    void readPar(PackLevel& level, const std::string& value, int line, int column)
    {
        const std::string text = trimmed(value);
        // The error points at the first character that is not a space or tab, or right after the
        // colon when the value is empty.
        const int at = column + static_cast<int>(value.find_first_not_of(" \t") == std::string::npos
                                                     ? 0
                                                     : value.find_first_not_of(" \t"));
        // Only digits are let through, so signs and fractions are refused, and at most three of
        // them, so std::stoi can neither throw nor overflow. Leading zeros pass: 007 is read as 7.
        if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
            fail(line, at, "Par: must be a whole number from 0 to " + std::to_string(MaxTurnCount));
            return;
        }
        level.par = std::stoi(text);
    }

    void readSolution(PackLevel& level, const std::string& value, int line, int column)
    {
        std::string error;
        int offset = 0;
        auto moves = parseMoves(value, error, offset);
        // The offset is counted from the start of the value, so adding the value's column gives
        // the place in the line. The level is left without a solution.
        if (!moves) {
            fail(line, column + offset, error);
            return;
        }
        level.solution = std::move(moves);
    }

    void readRow(PackLevel& level, const std::string& text, int line, int row)
    {
        // Characters past the width are not looked at, only counted below. The row is not trimmed,
        // so trailing spaces add to its length. A cell whose character is unknown keeps its
        // default.
        for (size_t i = 0; i < text.size() && i < static_cast<size_t>(BoardSize); ++i) {
            const int code = cellCodeForChar(text[i]);
            if (code < 0) {
                const auto byte = static_cast<unsigned char>(text[i]);
                // A space or a byte outside printable ASCII would be hard to see between quotes,
                // so its number is shown instead: "byte 32" for a space.
                std::string shown = byte >= 0x21 && byte < 0x7F ? std::string("'") + text[i] + "'"
                                                                 : "byte " + std::to_string(byte);
                fail(line, static_cast<int>(i) + 1, "unknown cell character " + shown);
                continue;
            }
            level.cells[cellIndex(static_cast<int>(i), row)] = static_cast<uint8_t>(code);
        }
        // The column is the first one missing or the first one too many: 14 for a row of 13
        // characters, 16 for a row of 17.
        if (text.size() != static_cast<size_t>(BoardSize))
            fail(line, static_cast<int>(std::min<size_t>(text.size(), BoardSize)) + 1,
                 "board row has " + countOf(static_cast<long long>(text.size()), "character") + ", it needs 15");
    }

    std::string path_;
    LoadedPack& out_;
    bool sawLevel_ = false;
    bool sawHeader_ = false;
};

}  // namespace

std::string describeError(const FormatError& error)
{
    if (error.line <= 0)
        return error.path + ": " + error.message;
    return error.path + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
}

LoadedPack parseTextPack(const std::string& path, const std::string& text)
{
    LoadedPack out;
    out.pack.path = path;
    out.pack.isText = true;

    std::string body = text;
    // Left in place, the mark would become part of the first line and hide its key or its comment
    // sign.
    if (body.rfind("\xEF\xBB\xBF", 0) == 0)
        body.erase(0, 3);  // a byte-order mark some editors write
    // All lines are kept, comments and blank ones too, because rewriteSolutions builds its text
    // from them. They are stored without their line ends, and the line at index i has number i +
    // 1.
    std::vector<std::string>& lines = out.pack.lines;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        // Only a last line without a line end comes here. Text that ends in '\n' leaves the loop
        // with start at its size, so no empty line is added after it.
        if (end == std::string::npos) {
            out.pack.finalLineEnded = false;
            end = body.size();
        }
        std::string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }

    TextPackReader reader(path, out);
    Paragraph paragraph;
    // The loop goes one step past the last line, so that a paragraph running up to the end of the
    // text is read like one closed by a blank line.
    for (size_t i = 0; i <= lines.size(); ++i) {
        const bool atEnd = i == lines.size();
        // Only a semicolon in the first column makes a comment. The test comes before the one for
        // blank lines, so a comment between two board rows leaves the level whole, and the numbers
        // of the lines after it stay right.
        if (!atEnd && !lines[i].empty() && lines[i][0] == ';')
            continue;  // comments neither belong to a level nor end one
        if (atEnd || isBlankLine(lines[i])) {
            if (!paragraph.lines.empty())
                reader.readParagraph(paragraph);
            paragraph.lines.clear();
            continue;
        }
        paragraph.lines.emplace_back(static_cast<int>(i) + 1, lines[i]);
    }
    // Added only when nothing else is wrong, as for an empty text or one with just a header.
    if (out.errors.empty() && out.pack.levels.empty())
        out.errors.push_back(FormatError{path, 0, 0, "the pack holds no level"});
    return out;
}

LoadedPack parseBinaryPack(const std::string& path, const std::vector<uint8_t>& bytes)
{
    LoadedPack out;
    out.pack.path = path;
    out.pack.isText = false;
    // Division rounds down, so only whole records are read and the rest is reported afterwards:
    // 500 bytes give two levels and 18 bytes left over. A file shorter than one record but not
    // empty gets both errors below.
    const size_t count = bytes.size() / LevelRecordSize;
    for (size_t n = 0; n < count; ++n) {
        LevelRecordBytes record{};
        std::copy(bytes.begin() + static_cast<long>(n * LevelRecordSize),
                  bytes.begin() + static_cast<long>((n + 1) * LevelRecordSize), record.begin());
        PackLevel level;
        level.title = titleFromField(record.data());
        level.titleFieldHasMore = std::any_of(record.begin() + static_cast<long>(level.title.size()),
                                              record.begin() + LevelTitleSize, [](uint8_t byte) { return byte != 0; });
        level.cells = cellsFromRecord(record);
        out.pack.levels.push_back(level);
    }
    if (bytes.size() % LevelRecordSize != 0)
        out.errors.push_back(FormatError{path, 0, 0,
                                         countOf(static_cast<long long>(bytes.size() % LevelRecordSize), "byte") +
                                             " at the end " + (bytes.size() % LevelRecordSize == 1 ? "is" : "are") +
                                             " no complete level record (a record is 241 bytes)"});
    if (count == 0)
        out.errors.push_back(FormatError{path, 0, 0, "the pack holds no level"});
    return out;
}

bool isBinaryPackPath(const std::string& path)
{
    // The size is tested first, because size() - 4 would wrap round for a shorter path and compare
    // would throw. The comparison heeds case, so a name ending in ".LPK" is read as text.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".lpk") == 0;
}

LoadedPack loadPack(const std::string& path)
{
    std::string contents, error;
    // A file that cannot be read gives a pack without levels and the reason as its only error, so
    // callers handle it just like a fault in the contents.
    if (!readWholeFile(path, contents, error)) {
        LoadedPack out;
        out.pack.path = path;
        out.errors.push_back(FormatError{path, 0, 0, error});
        return out;
    }
    if (isBinaryPackPath(path))
        return parseBinaryPack(path, std::vector<uint8_t>(contents.begin(), contents.end()));
    return parseTextPack(path, contents);
}

std::vector<uint8_t> compilePack(const LevelPack& pack)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(pack.levels.size() * LevelRecordSize);
    for (const PackLevel& level : pack.levels) {
        // A record is made from the title and the cells alone: Par, Solution and Variant lines
        // stay behind in the text form. Records follow each other in level order with nothing
        // between them.
        const LevelRecordBytes record = makeLevelRecord(level.title, level.cells);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::string countOf(long long count, const std::string& noun)
{
    // Only a count of exactly 1 is singular, so zero gives "0 turns". The noun must be one that
    // takes a plain s.
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string latin1ToUtf8(const std::string& latin1)
{
    std::string text;
    for (char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
        } else {
            // Undoes utf8ToLatin1: 0xE9 becomes 0xC0 | 3 = C3 and 0x80 | 0x29 = A9. Two bytes are
            // enough for each Latin-1 character from 0x80 up.
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

std::string decompilePack(const LevelPack& pack, std::vector<FormatError>& errors)
{
    // Faults do not stop the writing, so text comes back even when it cannot stand for the pack;
    // the caller has to look at errors before using it.
    std::ostringstream text;
    for (size_t n = 0; n < pack.levels.size(); ++n) {
        const PackLevel& level = pack.levels[n];
        const std::string where = "level " + std::to_string(n + 1);
        if (hasControlCharacter(level.title))
            errors.push_back(FormatError{pack.path, 0, 0,
                                         where + ": the title holds a control character the text form cannot hold"});
        if (level.titleFieldHasMore)
            errors.push_back(FormatError{pack.path, 0, 0,
                                         where + ": the title field holds bytes after the title's end, which the "
                                                 "text form cannot keep"});
        for (int row = 0; row < BoardSize; ++row)
            for (int column = 0; column < BoardSize; ++column) {
                const uint8_t code = level.cells[cellIndex(column, row)];
                if (code > ArrowUp)
                    errors.push_back(FormatError{pack.path, 0, 0,
                                                 where + ": cell byte " + std::to_string(code) + " at column " +
                                                     std::to_string(column) + ", row " + std::to_string(row) +
                                                     " is no cell code"});
            }
        // The blank line ends the level before; without it the reader would take both for one
        // paragraph and one level.
        if (n > 0)
            text << '\n';
        // The single space is the one readTitleText takes off again, so a title that itself begins
        // with spaces survives the round trip. The keys go before the rows because readLevel
        // refuses them afterwards.
        text << "Title: " << latin1ToUtf8(level.title) << '\n';
        if (level.par)
            text << "Par: " << *level.par << '\n';
        if (level.solution)
            text << "Solution: " << formatMoves(*level.solution) << '\n';
        for (const std::string& title : level.variantOf)
            text << "Variant: " << latin1ToUtf8(title) << '\n';
        for (int row = 0; row < BoardSize; ++row) {
            for (int column = 0; column < BoardSize; ++column) {
                const uint8_t code = level.cells[cellIndex(column, row)];
                // The test keeps the index inside the legend; a '?' marks a cell already reported
                // above.
                text << (code <= ArrowUp ? CellLegend[code] : '?');
            }
            text << '\n';
        }
    }
    return text.str();
}

std::string rewriteSolutions(const LevelPack& pack, const std::vector<SolutionUpdate>& updates)
{
    // Lines are replaced in place or added after a level's last key line; all others stay untouched.
    std::map<int, std::string> replaced;               // line number -> new text
    std::map<int, std::vector<std::string>> addedAfter;  // line number -> lines to add after it
    for (const SolutionUpdate& update : updates) {
        // The pack must come from parseTextPack, since the line numbers and lines used here are
        // filled in there. An index outside the levels makes at() throw. Each level should have at
        // most one update: two would add their missing lines twice.
        const PackLevel& level = pack.levels.at(static_cast<size_t>(update.levelIndex));
        const std::string parText = "Par: " + std::to_string(update.par);
        const std::string solutionText = "Solution: " + formatMoves(update.moves);
        const int anchor = level.lastKeyLine > 0 ? level.lastKeyLine : level.firstLine - 1;
        if (level.parLine > 0)
            replaced[level.parLine] = parText;
        else
            addedAfter[anchor].push_back(parText);
        if (level.solutionLine > 0)
            replaced[level.solutionLine] = solutionText;
        else
            addedAfter[anchor].push_back(solutionText);
    }
    std::string text;
    auto addLines = [&](int after) {
        auto it = addedAfter.find(after);
        if (it != addedAfter.end())
            for (const std::string& line : it->second)
                text += line + "\n";
    };
    addLines(0);
    for (size_t i = 0; i < pack.lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        auto it = replaced.find(number);
        text += it != replaced.end() ? it->second : pack.lines[i];
        // The last line gets a line end if it had one before, or if lines follow it now, which
        // would otherwise be glued to it.
        if (i + 1 < pack.lines.size() || pack.finalLineEnded || addedAfter.count(number))
            text += '\n';
        addLines(number);
    }
    return text;
}
