// The text form of level packs: round trips through the level records, and the faults it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_record.h"
#include "levels/pack_text.h"

namespace {

// Fifteen floor cells and the line end, 16 bytes in all. The tests also search for this text to
// find and cut whole rows.
const std::string EmptyRow = "...............\n";

// A level of 15 rows: row 0 is firstRow, the others floor.
std::string levelText(const std::string& keys, const std::string& firstRow = "R.....r..>v<^#X")
{
    // keys must end with a line end, or the first row would become part of the last key's line.
    // With k key lines, row 0 stands on line k + 1.
    std::string text = keys + firstRow + "\n";
    for (int row = 1; row < 15; ++row)
        text += EmptyRow;
    return text;
}

TEST(TextPack, ReadsKeysRowsAndEveryLegendCharacter)
{
    // The first row spells 15 legend characters in the order of their codes, 0 to 14, one per
    // column. The sixteenth, '^', does not fit there and opens the second level instead.
    const std::string text = "; a comment\nPack: Trial\nAuthor: Ann\n\n" +
                             levelText("Title: One\nPar: 2\n; inside a level\nSolution: 0,0,R 6,0,L\n",
                                       ".#RBGYXrbgyo>v<") +
                             "\n\n" + levelText("Title:  two spaces\nVariant: One\nVariant: Ärger\n", "^..............");
    const LoadedPack loaded = parseTextPack("t.txt", text);
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list. ASSERT stops the test here, because the lines below index into the levels.
    ASSERT_TRUE(loaded.errors.empty()) << describeError(loaded.errors.front());
    EXPECT_EQ(loaded.pack.packName, "Trial");
    EXPECT_EQ(loaded.pack.author, "Ann");
    ASSERT_EQ(loaded.pack.levels.size(), 2u);
    const PackLevel& first = loaded.pack.levels[0];
    EXPECT_EQ(first.title, "One");
    EXPECT_EQ(first.par, 2);
    ASSERT_TRUE(first.solution.has_value());
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(*first.solution, (std::vector<PushMove>{{0, 0, DirRight}, {6, 0, DirLeft}}));
    // Column and code are the same number here: '#' at column 1 must give code 1, and '<' at
    // column 14 code 14.
    for (int code = 0; code < 15; ++code)
        EXPECT_EQ(first.cells[cellIndex(code, 0)], code) << "column " << code;
    EXPECT_EQ(first.cells[cellIndex(0, 1)], Empty);
    // One space after the colon belongs to the key; the rest is the title's.
    EXPECT_EQ(loaded.pack.levels[1].title, " two spaces");
    EXPECT_EQ(loaded.pack.levels[1].cells[0], ArrowUp);
    EXPECT_FALSE(loaded.pack.levels[1].par.has_value());
    // Variant: may stand more than once; each names a title.
    EXPECT_EQ(loaded.pack.levels[1].variantOf, (std::vector<std::string>{"One", "\xC4rger"}));
    EXPECT_TRUE(first.variantOf.empty());
}

TEST(TextPack, TitlesAreLatin1OfAtMostSixteenCharacters)
{
    // 16 characters, three of them two bytes long in UTF-8.
    const LoadedPack loaded = parseTextPack("t.txt", levelText("Title: Ärger über Öl!!\n"));
    ASSERT_TRUE(loaded.errors.empty()) << describeError(loaded.errors.front());
    // The literal is cut after \xFC because b and e are hex digits and would be drawn into the
    // escape. In UTF-8 this title takes more than 16 bytes, so the limit has to count characters
    // and not bytes.
    EXPECT_EQ(loaded.pack.levels[0].title, "\xC4rger \xFC" "ber \xD6l!!");
    EXPECT_EQ(latin1ToUtf8(loaded.pack.levels[0].title), "Ärger über Öl!!");
}

TEST(TextPack, CrLfLineEndsAndAByteOrderMarkAreAccepted)
{
    std::string text = "\xEF\xBB\xBF" + levelText("Title: Windows\n");
    std::string withCr;
    // Every line end becomes two characters, on blank or board lines alike; the byte order mark
    // passes through unchanged.
    for (char c : text)
        withCr += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const LoadedPack loaded = parseTextPack("t.txt", withCr);
    ASSERT_TRUE(loaded.errors.empty()) << describeError(loaded.errors.front());
    // An exact match shows that no carriage return stayed on the title, and that the mark before
    // "Title:" did not spoil the key.
    EXPECT_EQ(loaded.pack.levels[0].title, "Windows");
}

// A text with at least one fault. Only the first message is compared, so a text may cause further
// ones.
struct BadInput {
    const char* name;
    std::string text;
    std::string expected;  // the first message: "file:line:column: ..."
};

TEST(TextPack, FaultsNameFileLineAndColumn)
{
    std::string shortRow = levelText("Title: Short\n");
    shortRow.replace(shortRow.find(EmptyRow), EmptyRow.size(), "..............\n");
    std::string fourteenRows = levelText("Title: Fourteen\n");
    fourteenRows.erase(fourteenRows.rfind(EmptyRow));
    // Lines and columns count from 1, and a column points at the first character that is wrong or
    // too many: "Title: " takes 7 columns, so the seventeenth letter of a title stands at 24. A
    // fault of the whole level is put on its first line, as with the missing title. In "header
    // repeated" the blank line has already closed the header, so the second Pack: is misplaced
    // rather than repeated. A pack without levels has no line to name.
    const BadInput cases[] = {
        {"unknown cell character", levelText("Title: A\n", "R....Z.........") , "t.txt:2:6: unknown cell character 'Z'"},
        {"tab in a row", levelText("Title: A\n", "R....\t.........") , "t.txt:2:6: unknown cell character byte 9"},
        {"row one short", shortRow, "t.txt:3:15: board row has 14 characters, it needs 15"},
        {"row one long", levelText("Title: A\n", "R..............."), "t.txt:2:16: board row has 16 characters, it needs 15"},
        {"row of one character", levelText("Title: A\n", "R"), "t.txt:2:2: board row has 1 character, it needs 15"},
        {"fourteen rows", fourteenRows, "t.txt:15:1: level has 14 board rows, it needs 15"},
        {"sixteen rows", levelText("Title: A\n") + EmptyRow, "t.txt:17:1: more than 15 board rows in this level"},
        {"title of 17 characters", levelText("Title: ABCDEFGHIJKLMNOPQ\n"),
         "t.txt:1:24: title is 17 characters long; at most 16 fit"},
        {"title outside Latin-1", levelText("Title: Snow \xE2\x98\x83\n"),
         "t.txt:1:13: title has a character outside Latin-1, which the game cannot show"},
        {"title outside Latin-1 in two bytes", levelText("Title: \xC5\x81\xC3\xB3" "d\xC5\xBA\n"),
         "t.txt:1:8: title has a character outside Latin-1, which the game cannot show"},
        {"title not UTF-8", levelText("Title: Caf\xE9\n"), "t.txt:1:11: title is not valid UTF-8"},
        {"no title", levelText("Par: 3\n"), "t.txt:1:1: level has no Title:"},
        {"unknown key", levelText("Title: A\nColour: red\n"),
         "t.txt:2:1: unknown key Colour: (a level takes Title:, Par:, Solution: and Variant:)"},
        {"keys are case-sensitive", levelText("title: A\n"),
         "t.txt:1:1: unknown key title: (a level takes Title:, Par:, Solution: and Variant:)"},
        {"variant title of 17 characters", levelText("Title: A\nVariant: ABCDEFGHIJKLMNOPQ\n"),
         "t.txt:2:26: title is 17 characters long; at most 16 fit"},
        {"repeated key", levelText("Title: A\nTitle: B\n"), "t.txt:2:1: repeated key Title: (first on line 1)"},
        {"key after the rows", levelText("Title: A\n") + "Par: 3\n",
         "t.txt:17:1: key Par: after the board rows; keys come first"},
        {"par not a number", levelText("Title: A\nPar: seven\n"),
         "t.txt:2:6: Par: must be a whole number from 0 to 999"},
        {"par above the counter", levelText("Title: A\nPar: 1000\n"),
         "t.txt:2:6: Par: must be a whole number from 0 to 999"},
        {"move without direction", levelText("Title: A\nSolution: 0,0,R 3,4\n"),
         "t.txt:2:17: move '3,4' is not written column,row,direction (for example 3,7,L)"},
        {"move off the board", levelText("Title: A\nSolution: 15,0,R\n"),
         "t.txt:2:11: move '15,0,R' is off the board (columns and rows count from 0 to 14)"},
        {"move with a bad direction", levelText("Title: A\nSolution: 1,0,X\n"),
         "t.txt:2:11: move '1,0,X' has no direction L, R, U or D"},
        {"header after a level", levelText("Title: A\n") + "\nPack: Late\n",
         "t.txt:18:1: Pack: belongs in the pack header, before the first level"},
        {"header key inside a level", levelText("Title: A\nAuthor: Me\n"),
         "t.txt:2:1: Author: belongs in the pack header, before the first level"},
        // The header's own lines are where they belong: what is missing is the blank line after them.
        {"header run into the first level", "Pack: P\nAuthor: Me\n" + levelText("Title: A\n"),
         "t.txt:3:1: a blank line must separate the pack header (Pack:, Author:) from the first level"},
        {"header run into the first level after a comment", "; pack\nPack: P\n; level one\n" + levelText("Title: A\n"),
         "t.txt:4:1: a blank line must separate the pack header (Pack:, Author:) from the first level"},
        {"header repeated, run into a level", "Pack: P\n\nPack: Q\n" + levelText("Title: A\n"),
         "t.txt:3:1: Pack: belongs in the pack header, before the first level"},
        {"no level at all", "; only a comment\nPack: Empty\n", "t.txt: the pack holds no level"},
    };
    for (const BadInput& bad : cases) {
        const LoadedPack loaded = parseTextPack("t.txt", bad.text);
        // ASSERT, because front() on an empty list is undefined; one text read without a fault
        // therefore ends the whole test.
        ASSERT_FALSE(loaded.errors.empty()) << bad.name;
        EXPECT_EQ(describeError(loaded.errors.front()), bad.expected) << bad.name;
    }
}

TEST(TextPack, EveryFaultIsReportedNotOnlyTheFirst)
{
    const LoadedPack loaded =
        parseTextPack("t.txt", levelText("Title: A\nFoo: 1\n", "Z..............") + "\n" + levelText("Bar: 2\n"));
    // The count must hold before errors[3] is read below.
    ASSERT_EQ(loaded.errors.size(), 4u);  // Foo, Z, Bar, missing title
    EXPECT_EQ(loaded.errors[3].line, 19);
}

Layer sampleCells(uint8_t seed)
{
    Layer cells{};
    // 7 and 16 share no factor, so any 16 cells in a row show all 16 codes: seed 0 gives 0, 7, 14,
    // 5 and so on. The seed shifts the pattern, so records made with different seeds cannot be
    // taken for one another.
    for (int cell = 0; cell < CellCount; ++cell)
        cells[cell] = static_cast<uint8_t>((cell * 7 + seed) % 16);
    return cells;
}

// The bytes of one level as a pack file holds them. Records simply follow each other in a file, so
// tests append these vectors to build a larger pack.
std::vector<uint8_t> recordBytes(const std::string& title, const Layer& cells)
{
    const LevelRecordBytes record = makeLevelRecord(title, cells);
    return std::vector<uint8_t>(record.begin(), record.end());
}

TEST(BinaryPack, DecompileThenCompileGivesTheSameBytes)
{
    // The titles are the hard ones for a text form: one fills all 16 characters, one is empty, and
    // one has spaces at both ends round Latin-1 letters.
    std::vector<uint8_t> bytes = recordBytes("Sixteen chars!!!", sampleCells(0));
    const std::vector<uint8_t> second = recordBytes("", sampleCells(5));
    const std::vector<uint8_t> third = recordBytes(" \xE9t\xE9 ", sampleCells(11));
    bytes.insert(bytes.end(), second.begin(), second.end());
    bytes.insert(bytes.end(), third.begin(), third.end());

    const LoadedPack binary = parseBinaryPack("p.lpk", bytes);
    ASSERT_TRUE(binary.errors.empty());
    std::vector<FormatError> errors;
    const std::string text = decompilePack(binary.pack, errors);
    ASSERT_TRUE(errors.empty()) << describeError(errors.front());
    const LoadedPack reread = parseTextPack("p.txt", text);
    ASSERT_TRUE(reread.errors.empty()) << describeError(reread.errors.front()) << "\n" << text;
    // Comparing with the original bytes covers titles, cells and the order of the levels at once.
    EXPECT_EQ(compilePack(reread.pack), bytes);
}

TEST(BinaryPack, DecompileRefusesWhatTheTextCannotHold)
{
    Layer cells = sampleCells(0);
    cells[cellIndex(4, 7)] = 200;
    // A good level stands first, so the error has to name level 2; levels are counted from 1 in
    // messages.
    std::vector<uint8_t> bytes = recordBytes("Fine", sampleCells(1));
    const std::vector<uint8_t> odd = recordBytes("Odd", cells);
    bytes.insert(bytes.end(), odd.begin(), odd.end());
    std::vector<FormatError> errors;
    // The returned text is of no interest here, only the errors handed back through the second
    // argument.
    decompilePack(parseBinaryPack("p.lpk", bytes).pack, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(describeError(errors[0]), "p.lpk: level 2: cell byte 200 at column 4, row 7 is no cell code");

    // Emptied before reuse, so that the count below belongs to the next call alone.
    errors.clear();
    decompilePack(parseBinaryPack("p.lpk", recordBytes("Tab\there", sampleCells(1))).pack, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("control character"), std::string::npos);

    // The game shows "Short" and ignores what follows its zero; a text title could not keep it.
    std::vector<uint8_t> padded = recordBytes("Short", sampleCells(1));
    // "Short" takes bytes 0 to 4 and a zero ends it, so byte 9 lies past the title but still
    // inside its 16-byte field.
    padded[9] = 'x';
    errors.clear();
    decompilePack(parseBinaryPack("p.lpk", padded).pack, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(describeError(errors[0]),
              "p.lpk: level 1: the title field holds bytes after the title's end, which the text form cannot keep");
}

TEST(BinaryPack, PartialRecordsAndEmptyFilesAreFaults)
{
    std::vector<uint8_t> bytes = recordBytes("One", sampleCells(0));
    // Adds 100 zero bytes after one complete record of 241, which makes 341.
    bytes.resize(bytes.size() + 100);
    const LoadedPack partial = parseBinaryPack("p.lpk", bytes);
    // The complete record is still delivered beside the error, so callers must look at errors and
    // not judge by the levels alone.
    EXPECT_EQ(partial.pack.levels.size(), 1u);
    ASSERT_EQ(partial.errors.size(), 1u);
    EXPECT_EQ(describeError(partial.errors[0]),
              "p.lpk: 100 bytes at the end are no complete level record (a record is 241 bytes)");
    // 341 less 99 is 242, one byte more than a record, which calls for the singular wording.
    bytes.resize(bytes.size() - 99);
    EXPECT_EQ(describeError(parseBinaryPack("p.lpk", bytes).errors.at(0)),
              "p.lpk: 1 byte at the end is no complete level record (a record is 241 bytes)");
    // No bytes at all is no broken record, yet it is still a fault, with the same message as a
    // text without levels.
    const LoadedPack empty = parseBinaryPack("p.lpk", {});
    ASSERT_EQ(empty.errors.size(), 1u);
    EXPECT_EQ(empty.errors[0].message, "the pack holds no level");
}

TEST(Rewrite, SetsParAndSolutionAndKeepsEverythingElse)
{
    const std::string text = "; header comment\nPack: P\n\n" + levelText("Title: A\n; note\n") + "\n; between\n" +
                             levelText("Title: B\nPar: 9\nSolution: 1,1,L\n") + "\n" +
                             levelText("Title: C\n");
    const LoadedPack loaded = parseTextPack("t.txt", text);
    ASSERT_TRUE(loaded.errors.empty());
    // Each entry gives a level's index, counted from 0, then its par and its moves. Index 2 is
    // left out, so the third level must come back unchanged.
    const std::string written = rewriteSolutions(
        loaded.pack, {{0, 1, {{0, 0, DirRight}}}, {1, 2, {{6, 0, DirLeft}, {0, 0, DirDown}}}});
    std::string expected = text;
    // A level without these keys gets them directly after its Title: line, before the comment that
    // follows it. The 9 is the length of the replaced text.
    expected.replace(expected.find("Title: A\n"), 9, "Title: A\nPar: 1\nSolution: 0,0,R\n");
    // Where the keys exist, their lines are replaced in place. The 23 characters are 7 for the
    // Par: line and 16 for the Solution: line.
    expected.replace(expected.find("Par: 9\nSolution: 1,1,L\n"), 23, "Par: 2\nSolution: 6,0,L 0,0,D\n");
    EXPECT_EQ(written, expected);

    const LoadedPack reread = parseTextPack("t.txt", written);
    ASSERT_TRUE(reread.errors.empty());
    EXPECT_EQ(reread.pack.levels[1].par, 2);
    EXPECT_FALSE(reread.pack.levels[2].par.has_value());
}

TEST(Rewrite, KeepsAMissingFinalLineEnd)
{
    std::string text = levelText("Title: A\n");
    // Drops the line end of the last row; the parser must still count that row as the fifteenth.
    text.pop_back();
    const LoadedPack loaded = parseTextPack("t.txt", text);
    ASSERT_TRUE(loaded.errors.empty());
    // With no solutions to set, the text must come back byte for byte, without a line end being
    // added.
    EXPECT_EQ(rewriteSolutions(loaded.pack, {}), text);
}

}  // namespace
