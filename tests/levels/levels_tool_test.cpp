// The glissade-levels command run on real files: exit statuses, messages, outputs and --write.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/target_program.h"

namespace {

namespace fs = std::filesystem;

// With its newline a row of 15 cells takes 16 bytes, so a whole board is 16 * BoardRows = 240
// bytes of pack text.
constexpr size_t BoardRows = 15;

// A status of -1 means that the command did not exit normally. The tool's own statuses in these
// tests are 0, 1 and 2, so a crash never passes for one of them.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test gets its own directory: it writes input files there, runs the tool inside it, and
// reads back the exit status, both output streams and the files left behind. Commands name files
// relative to that directory, so the expected messages can say "bad.txt:6:5" without a temporary
// path in front.
class LevelsTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("glissade-levels-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have died before TearDown, and its files must
        // not be taken for this test's output.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before a later run starts the tool. Binary mode and std::string keep zero bytes and
        // newlines as they are, which the .lpk tests need.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    std::string read(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string rather than an error, so check the
        // run's status before comparing what it wrote.
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The arguments go into a shell command unquoted: the shell splits them at spaces, and a test
    // can use single quotes to pass a value that contains one. Each run overwrites stdout.txt and
    // stderr.txt, so those files hold the output of the latest run only.
    ToolRun run(const std::string& arguments) const
    {
        const std::string out = path("stdout.txt"), err = path("stderr.txt");
        // The output paths are absolute and quoted, while the arguments are resolved against the
        // directory entered by cd. The timeout kills a run that hangs after 120 seconds, so one
        // stuck search cannot hold up the whole suite.
        const std::string command = "cd '" + dir_.string() + "' && timeout -s KILL 120 " +
                                    targetProgramShellCommand(GLISSADE_LEVELS_BINARY) + " " + arguments + " >'" +
                                    out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        ToolRun result;
        // std::system returns a wait status, not the exit code, so the code has to be unpacked,
        // and only when the shell exited normally.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read("stdout.txt");
        result.err = read("stderr.txt");
        return result;
    }

    fs::path dir_;
};

// Two levels: a one-push corridor, and the same with a second block that must come first.
const std::string TwoLevels =
    "; Trial pack\nPack: Trial\n\n"
    "Title: Corridor\n"
    "###############\n#R...r#########\n###############\n###############\n###############\n"
    "###############\n###############\n###############\n###############\n###############\n"
    "###############\n###############\n###############\n###############\n###############\n"
    "\n; the blue block stops the red one\n"
    "Title: Stopper\n"
    "###############\n#.......B.....#\n#.............#\n#.............#\n#.............#\n"
    "#.............#\n#.............#\n#R.....r......#\n#.......#.....#\n#.............#\n"
    "#.............#\n#.............#\n#.............#\n#.............#\n###############\n";

TEST_F(LevelsTool, CompileDecompileRoundTripGivesTheSameBytes)
{
    write("pack.txt", TwoLevels);
    ASSERT_EQ(run("compile pack.txt -o pack.lpk").status, 0);
    // A level takes 241 bytes: 16 bytes ahead of the cells, then 15 * 15 = 225 cells of one byte
    // each. Two levels make 482 bytes, with nothing before, between or after them.
    EXPECT_EQ(fs::file_size(path("pack.lpk")), 2u * 241u);
    const ToolRun text = run("decompile pack.lpk");
    ASSERT_EQ(text.status, 0) << text.err;
    write("again.txt", text.out);
    ASSERT_EQ(run("compile again.txt").status, 0);  // default output: again.lpk
    EXPECT_EQ(read("again.lpk"), read("pack.lpk"));
}

TEST_F(LevelsTool, FaultsGiveStatusOneAndNameTheirPlace)
{
    std::string bad = TwoLevels;
    bad.replace(bad.find("#R...r#"), 7, "#R..?r#");
    write("bad.txt", bad);
    // All three commands read the same text, so each must stop at the same place with the same
    // message.
    for (const std::string command : {"compile bad.txt -o bad.lpk", "check bad.txt", "solve bad.txt"}) {
        const ToolRun result = run(command);
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_NE(result.err.find("bad.txt:6:5: unknown cell character '?'"), std::string::npos)
            << command << ": " << result.err;
    }
    // The failed compile must not leave a partial pack behind.
    EXPECT_FALSE(fs::exists(path("bad.lpk")));

    // Zero is the code of an empty cell, so the record is valid apart from the byte set below.
    std::string lpk(241, '\0');
    lpk.replace(0, 3, "Odd");
    // Cells follow the 16 leading bytes row by row, so column 3 of row 2 is byte 16 + 3 + 15 * 2 =
    // 49. Columns and rows count from zero here, unlike the line and character of a text fault.
    lpk[16 + 3 + 15 * 2] = static_cast<char>(99);
    write("odd.lpk", lpk);
    const ToolRun decompiled = run("decompile odd.lpk");
    EXPECT_EQ(decompiled.status, 1);
    EXPECT_EQ(decompiled.err, "odd.lpk: level 1: cell byte 99 at column 3, row 2 is no cell code\n");
}

// TwoLevels with one change: each text is replaced by another.
std::string changed(const std::vector<std::pair<std::string, std::string>>& replacements)
{
    std::string text = TwoLevels;
    // Replacements apply in order, each to the first match in the text as changed so far. If a
    // text is not found, find gives npos and replace throws std::out_of_range, so a mistyped
    // replacement fails the test instead of checking an unchanged pack.
    for (const auto& [from, to] : replacements)
        text.replace(text.find(from), from.size(), to);
    return text;
}

// Without its blue block, Stopper's red block slides past its ball whatever the player does.
const std::pair<std::string, std::string> NoStopper = {"#.......B.....#", "#.............#"};
// Corridor's block a cell further in, with a stored solution of two turns that replays, where
// one push right takes one turn.
const std::vector<std::pair<std::string, std::string>> ParAboveTheLeast = {
    {"Title: Corridor\n", "Title: Corridor\nPar: 2\nSolution: 2,1,L 1,1,R\n"}, {"#R...r#", "#.R..r#"}};

TEST_F(LevelsTool, CheckReportsLevelFaultsAndPasses)
{
    write("pack.txt", TwoLevels);
    const ToolRun good = run("check pack.txt");
    EXPECT_EQ(good.status, 0);
    // Corridor and Stopper do not count as variants of each other, so later tests can put down any
    // pair they see to their own changes.
    EXPECT_EQ(good.out, "pack.txt: 2 levels, no faults\nvariants: 0 undeclared pairs, 0 declared\n");

    // Faults are placed at the level's Title: line, 4 for Corridor and 22 for Stopper, even when
    // the fault concerns the Par: or Solution: line under it.
    const struct {
        const char* name;
        std::string pack;
        std::string faults;  // standard error, whole
    } cases[] = {
        {"solution shorter than Par:", changed({{"Title: Corridor\n", "Title: Corridor\nPar: 2\nSolution: 1,1,R\n"}}),
         "wrong.txt:4: level 1: Solution: takes 1 turn, Par: says 2\n"
         "wrong.txt:4: level 1: Par: says 2, but the level is solved in 1 turn: Par: must be the least\n"},
        {"Par: above the least", changed(ParAboveTheLeast),
         "wrong.txt:4: level 1: Par: says 2, but the level is solved in 1 turn: Par: must be the least\n"},
        {"unsolvable level", changed({NoStopper}),
         "wrong.txt:22: level 2: unsolvable: no sequence of pushes solves the level, so a player who reaches it is "
         "stuck there\n"},
        {"unsolvable level with a Par:", changed({NoStopper, {"Title: Stopper\n", "Title: Stopper\nPar: 2\n"}}),
         "wrong.txt:22: level 2: Par: without a Solution: that shows it\n"
         "wrong.txt:22: level 2: unsolvable: no sequence of pushes solves the level, so a player who reaches it is "
         "stuck there\n"},
    };
    for (const auto& c : cases) {
        write("wrong.txt", c.pack);
        const ToolRun result = run("check wrong.txt");
        EXPECT_EQ(result.status, 1) << c.name;
        // Comparing the whole of standard error also catches an extra fault or a different order,
        // which a search for one message would miss.
        EXPECT_EQ(result.err, c.faults) << c.name;
        // The expected count comes from the fault text: if its first newline is also its last
        // character there is one fault, otherwise two. A case with three faults would need this
        // expression changed. Only the first line of standard output is compared.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "wrong.txt: " +
                  std::string(c.faults.find('\n') + 1 == c.faults.size() ? "1 fault" : "2 faults"))
            << c.name;
    }
}

TEST_F(LevelsTool, CheckWarnsOfALevelTheSolverCannotSettle)
{
    write("pack.txt", TwoLevels);
    // Three positions are enough to settle Corridor but not Stopper, so exactly one warning is
    // expected. An unsettled level passes with status 0, while one proven unsolvable is a fault
    // with status 1.
    const ToolRun limited = run("check pack.txt --max-states 3");
    EXPECT_EQ(limited.status, 0) << "a warning is no fault";
    EXPECT_EQ(limited.out, "pack.txt: 2 levels, no faults, 1 warning\nvariants: 0 undeclared pairs, 0 declared\n");
    EXPECT_EQ(limited.err, "pack.txt:22: level 2: warning: the solver reached its limit of 3 positions (--max-states) "
                           "before it settled the level: it may be unsolvable, and no par is proven for it; raise "
                           "--max-states to settle it\n");

    // A level pack file has no Par: lines, but an unsolvable level in it is a fault all the same.
    ASSERT_EQ(run("compile pack.txt").status, 0);
    std::string lpk = read("pack.lpk");
    // The second level starts at byte 241, so this cell is byte 241 + 16 + 8 + 15 = 280. Zero
    // empties it, which makes the same unsolvable level as NoStopper does in text.
    lpk[241 + 16 + 8 + 15 * 1] = 0;  // Stopper's blue block, at column 8, row 1
    write("lonely.lpk", lpk);
    const ToolRun lonely = run("check lonely.lpk");
    EXPECT_EQ(lonely.status, 1);
    // The message gives only the level number, as a level pack file has no text lines to point to.
    EXPECT_EQ(lonely.err, "lonely.lpk: level 2: unsolvable: no sequence of pushes solves the level, so a player who "
                          "reaches it is stuck there\n");
}

TEST_F(LevelsTool, CheckReportsEveryUndeclaredPairOfVariantsAcrossThePacks)
{
    write("pack.txt", TwoLevels);
    std::string moved = TwoLevels;
    // Moving the red block from column 1 to column 2 empties one cell and fills another, hence "2
    // cells differ" below. Stopper is the same in both packs and gives the second pair, with 0
    // cells differing.
    moved.replace(moved.find("#R...r#"), 7, "#.R..r#");
    write("moved.txt", moved);
    const ToolRun both = run("check pack.txt moved.txt");
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.err.find("pack.txt:4: level 1 \"Corridor\" and moved.txt:4: level 1 \"Corridor\" are variants: "
                            "2 cells differ\n"),
              std::string::npos)
        << both.err;
    EXPECT_NE(both.err.find("level 2 \"Stopper\" are variants: 0 cells differ\n"), std::string::npos) << both.err;
    EXPECT_NE(both.out.find("variants: 2 undeclared pairs, 0 declared\n"), std::string::npos) << both.out;

    // Declared in one pack, the pair is accepted and named; a declaration of no variant is a fault.
    const size_t rows = moved.find("Title: Corridor\n") + 16;
    // The search text begins with the newline of the blank line, so the rows keep their own last
    // newline: 15 * 16 = 240 bytes.
    const std::string movedRows = moved.substr(rows, moved.find("\n; the blue") - rows);
    const std::string declared =
        "Title: Corridor\n" + TwoLevels.substr(rows, movedRows.size()) + "\nTitle: Corridor Two\nVariant: Corridor\n" + movedRows;
    write("declared.txt", declared);
    const ToolRun accepted = run("check declared.txt");
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_NE(accepted.out.find("level 2 \"Corridor Two\": a declared teaching pair, 2 cells differ\n"),
              std::string::npos)
        << accepted.out;
    // Stopper claims to be a variant of Corridor, but the boards are unrelated. A false
    // declaration must be refused, or it would stay in the pack unnoticed.
    std::string wrong = TwoLevels;
    wrong.replace(wrong.find("Title: Stopper\n"), 15, "Title: Stopper\nVariant: Corridor\n");
    write("wrong.txt", wrong);
    const ToolRun refused = run("check wrong.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "wrong.txt: level 2: Variant: Corridor names a level that is no variant of this one\n");
}

TEST_F(LevelsTool, SolvePrintsLevelParMovesAndWriteStoresThem)
{
    write("pack.txt", TwoLevels);
    ASSERT_EQ(run("compile pack.txt").status, 0);
    const ToolRun binary = run("solve pack.lpk");
    EXPECT_EQ(binary.status, 0) << binary.err;
    // A move is column, row and direction, counted from zero. In Stopper 8,1,D sends blue down
    // column 8 until the stone in row 8 stops it in row 7. Then 1,7,R slides red along row 7 until
    // blue stops it in column 7, on its ball.
    EXPECT_EQ(binary.out, "1 1 1.00 1,1,R\n2 2 1.00 8,1,D 1,7,R\n");
    // A level picked with --level keeps its number from the pack; it is not renumbered from 1.
    EXPECT_EQ(run("solve pack.lpk --level 2").out, "2 2 1.00 8,1,D 1,7,R\n");
    // The command line is well formed and only the pack lacks a third level, so the status is 1,
    // not the 2 of a usage mistake.
    EXPECT_EQ(run("solve pack.lpk --level 3").status, 1);
    const ToolRun limited = run("solve pack.lpk --level 2 --max-states 3");
    EXPECT_EQ(limited.out, "2 unknown\n");
    // A memory limit past a 32-bit address space (4096 MiB is 2^32 bytes) limits nothing.
    EXPECT_EQ(run("solve pack.lpk --level 2 --max-memory 4096").out, "2 2 1.00 8,1,D 1,7,R\n");

    const ToolRun written = run("solve pack.txt --write --quiet");
    ASSERT_EQ(written.status, 0) << written.err;
    // The expected text is the original plus two lines under each title. Comparing all of it shows
    // that --write keeps comments, blank lines and boards byte for byte.
    std::string expected = TwoLevels;
    expected.replace(expected.find("Title: Corridor\n"), 16, "Title: Corridor\nPar: 1\nSolution: 1,1,R\n");
    expected.replace(expected.find("Title: Stopper\n"), 15, "Title: Stopper\nPar: 2\nSolution: 8,1,D 1,7,R\n");
    EXPECT_EQ(read("pack.txt"), expected);
    // The stored pars and solutions must also satisfy check, which replays the solution and
    // compares Par: with the least number of turns.
    EXPECT_EQ(run("check pack.txt").status, 0);

    EXPECT_EQ(run("solve pack.lpk --write").status, 2);  // a level pack file has no room for them
}

TEST_F(LevelsTool, SolveFailsOnAnUnsolvableLevel)
{
    const std::string lonely = changed({NoStopper});
    write("lonely.txt", lonely);
    const ToolRun result = run("solve lonely.txt");
    EXPECT_EQ(result.status, 1);
    // The unsolvable level does not stop the run or hide Corridor's result; it gets its own line
    // and makes the exit status 1.
    EXPECT_EQ(result.out, "1 1 1.00 1,1,R\n2 unsolvable\n");
    EXPECT_EQ(result.err, "lonely.txt: level 2: unsolvable: no sequence of pushes solves it\n");
    EXPECT_EQ(run("solve lonely.txt --level 1").status, 0) << "the solvable level alone";

    const ToolRun written = run("solve lonely.txt --write --quiet");
    EXPECT_EQ(written.status, 1);
    // Corridor was solved, yet its par is not stored either: the file is rewritten for the whole
    // pack or not at all.
    EXPECT_EQ(read("lonely.txt"), lonely) << "--write leaves a pack with an unsolvable level as it was";

    // A level left unknown is named, but is no failure: the solver may settle it with more room.
    write("pack.txt", TwoLevels);
    const ToolRun limited = run("solve pack.txt --level 2 --max-states 3");
    EXPECT_EQ(limited.status, 0);
    EXPECT_NE(limited.err.find("level 2: unknown"), std::string::npos) << limited.err;
}

// The build compiles each shipped pack with "compile SOURCE -o NAME.lpk --pars NAME.par --quiet"
// (cmake/LevelPacks.cmake); these are that command's outcomes, so a pack that check faults stops
// the build.
TEST_F(LevelsTool, CompileWritesTheProvenParsBesideThePack)
{
    // Only Corridor gets a Par:, so the par file below shows a proven par next to a missing one.
    write("pack.txt", changed({{"Title: Corridor\n", "Title: Corridor\nPar: 1\nSolution: 1,1,R\n"}}));
    const ToolRun built = run("compile pack.txt -o out.lpk --pars out.par --quiet");
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.err, "");
    EXPECT_EQ(fs::file_size(path("out.lpk")), 2u * 241u);
    // GPAR, version 1, two levels; Corridor's proven par 1, none for Stopper, which has no Par:.
    EXPECT_EQ(read("out.par"), std::string("GPAR\x01\x02\x00\x01\x00\x00\x00", 11));

    // By default the par file lies beside the level pack file, named after it.
    ASSERT_EQ(run("compile pack.txt").status, 0);
    EXPECT_EQ(read("pack.par"), read("out.par"));
    ASSERT_EQ(run("compile pack.txt -o elsewhere.lpk").status, 0);
    EXPECT_EQ(read("elsewhere.par"), read("out.par"));

    // A level the solver cannot settle is compiled with a warning, and no par: it is unproven.
    write("both.txt", changed({{"Title: Corridor\n", "Title: Corridor\nPar: 1\nSolution: 1,1,R\n"},
                               {"Title: Stopper\n", "Title: Stopper\nPar: 2\nSolution: 8,1,D 1,7,R\n"}}));
    ASSERT_EQ(run("compile both.txt").status, 0);
    EXPECT_EQ(read("both.par"), std::string("GPAR\x01\x02\x00\x01\x00\x02\x00", 11));
    // This run replaces both.par from the run above. Stopper's stored solution still shows that
    // two turns are enough, but with only 3 positions the solver cannot show that fewer are not,
    // so the par drops from 2 to 0.
    const ToolRun limited = run("compile both.txt --max-states 3 --quiet");
    EXPECT_EQ(limited.status, 0);
    EXPECT_NE(limited.err.find("both.txt:24: level 2: warning: the solver reached its limit of 3 positions "
                               "(--max-states)"),
              std::string::npos)
        << limited.err;
    EXPECT_EQ(read("both.par"), std::string("GPAR\x01\x02\x00\x01\x00\x00\x00", 11));

    // The three files need three names.
    EXPECT_EQ(run("compile pack.txt -o pack.par").status, 2);
    EXPECT_EQ(run("compile pack.txt --pars pack.txt").status, 2);
}

TEST_F(LevelsTool, CompileRefusesAPackThatCheckFaults)
{
    // These marker texts stand for the outputs of an earlier good build, so any write by a refused
    // compile shows up below.
    write("out.lpk", "the last good pack");
    write("out.par", "its pars");
    // Here fault is only a part of the expected message, searched for in standard error, not the
    // whole of it. The last case appends a copy of Corridor's 16 * 15 bytes of rows under a new
    // title, which makes an undeclared pair with 0 cells differing.
    const struct {
        const char* name;
        std::string pack;
        std::string fault;
    } cases[] = {
        {"unsolvable level", changed({NoStopper}), "bad.txt:22: level 2: unsolvable: no sequence of pushes"},
        {"Par: above the least", changed(ParAboveTheLeast),
         "bad.txt:4: level 1: Par: says 2, but the level is solved in 1 turn: Par: must be the least"},
        {"a stored solution that does not solve",
         changed({{"Title: Corridor\n", "Title: Corridor\nPar: 1\nSolution: 1,1,D\n"}}),
         "bad.txt:4: level 1: Solution: push 1 (1,1,D) moves nothing"},
        {"undeclared variants in the pack", TwoLevels +
         "\nTitle: Corridor Again\n" + TwoLevels.substr(TwoLevels.find("Title: Corridor\n") + 16, 16 * 15),
         "are variants"},
    };
    for (const auto& c : cases) {
        write("bad.txt", c.pack);
        const ToolRun result = run("compile bad.txt -o out.lpk --pars out.par --quiet");
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.err.find(c.fault), std::string::npos) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find("glissade-levels: bad.txt: "), std::string::npos) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(", nothing written\n"), std::string::npos) << c.name << ": " << result.err;
        // Both files must survive together: replacing just one would leave a pack beside pars that
        // belong to another.
        EXPECT_EQ(read("out.lpk"), "the last good pack") << c.name;
        EXPECT_EQ(read("out.par"), "its pars") << c.name;
    }
}

TEST_F(LevelsTool, GenerateGivesLevelsThatPassTheChecks)
{
    const ToolRun generated = run("generate --seed 7 --count 2 --par 3-12 --blocks 3 --colours 2 --arrows 1 -o gen.txt");
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(run("check gen.txt").status, 0);
    // The same seed gives the same levels.
    ASSERT_EQ(run("generate --seed 7 --count 2 --par 3-12 --blocks 3 --colours 2 --arrows 1 --quiet").status, 0);
    // Without -o the pack goes to standard output, and stdout.txt still holds it from the run just
    // above. Another run in between would overwrite it.
    EXPECT_EQ(read("stdout.txt"), read("gen.txt"));
}

TEST_F(LevelsTool, DeepenWritesLevelsThatPassTheChecksAndRepeatsWithItsSeed)
{
    const std::string options = "deepen --seed 3 --count 2 --blocks 3 --colours 2 --room 6x5 --stones 4 --arrows 1 "
                                "--iterations 40 --checkpoint 20 --max-states 20000";
    const ToolRun deepened = run(options + " -o deep.txt");
    ASSERT_EQ(deepened.status, 0) << deepened.err;
    EXPECT_NE(deepened.err.find("deepen: level 1, iteration"), std::string::npos) << deepened.err;
    const ToolRun checked = run("check deep.txt");
    EXPECT_EQ(checked.status, 0) << checked.err;
    // The levels come as decompile writes them, after the search's own comments.
    const std::string text = read("deep.txt");
    // rfind with position 0 can match only at the start, so this tests that the text begins with
    // the comment.
    EXPECT_EQ(text.rfind("; From glissade-levels deepen --seed 3", 0), 0u) << text;
    EXPECT_NE(text.find("\n\nTitle: Deep 1\nPar: "), std::string::npos) << text;
    ASSERT_EQ(run(options + " --quiet").status, 0);
    // With --quiet and no -o, standard output must be the pack alone, byte for byte what -o wrote
    // to the file.
    EXPECT_EQ(read("stdout.txt"), text);
    // A level of the output given back with --avoid is not made again.
    const ToolRun avoiding = run(options + " --count 1 --checkpoint 1000 --avoid deep.txt --quiet");
    ASSERT_EQ(avoiding.status, 0) << avoiding.err;
    // The searches are nested to go from the title of Deep 1 to its Solution: line and then past
    // that line's newline, where the board's first row starts.
    const size_t firstBoard = text.find('\n', text.find("Solution: ", text.find("Title: Deep 1\n"))) + 1;
    const std::string board = text.substr(firstBoard, 16 * BoardRows);
    // substr returns fewer bytes without complaint when the text ends early, and the search below
    // would then look for something other than a full board.
    ASSERT_EQ(board.size(), 16u * BoardRows);
    // Only the board is searched for, since the new level may well have the same title as the
    // avoided one.
    EXPECT_EQ(read("stdout.txt").find(board), std::string::npos) << board;
}

TEST_F(LevelsTool, CommandLineMistakesGiveStatusTwo)
{
    const ToolRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: glissade-levels COMMAND"), std::string::npos);
    EXPECT_EQ(run("solve --help").status, 0);
    // The file a.txt is never created, so its cases also show that a usage mistake gives 2 rather
    // than the 1 of a file that cannot be opened. The inner quotes in ' 0.5' are for the shell and
    // hand the tool a number with a leading space, which it must refuse.
    for (const std::string command : {"", "frobnicate", "compile", "solve", "solve a.txt --max-states x",
                                      "generate --colours 5", "generate --par 9-3",
                                      "deepen --room 2", "deepen --blocks 2 --colours 3", "deepen --seconds",
                                      "deepen --checkpoint 0", "deepen --min-variety 1.5", "deepen --min-variety half",
                                      "deepen --min-variety ' 0.5'", "check --strict a.txt"})
        EXPECT_EQ(run(command).status, 2) << command;
    const ToolRun missing = run("check nowhere.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere.txt: cannot open"), std::string::npos);
}

// Every command of the table has its own help and names its mistakes in the one format.
TEST_F(LevelsTool, EveryCommandHasItsHelpAndItsMistakesInOneFormat)
{
    const ToolRun overview = run("--help");
    for (const std::string command : {"compile", "decompile", "check", "solve", "generate", "deepen"}) {
        // The newline and two spaces tie the match to the start of an indented line in the command
        // list, so a command merely mentioned in running text does not count.
        EXPECT_NE(overview.out.find("\n  " + command + " "), std::string::npos) << command;
        const ToolRun help = run("help " + command);
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out.rfind("Usage: glissade-levels " + command + " ", 0), 0u) << command << ": " << help.out;
        // Both ways of asking for help must print the same text, so comparing them with each other
        // is enough once the first has been checked.
        EXPECT_EQ(run(command + " --help").out, help.out) << command;
        // Required arguments such as the input file are missing here too, but the message must
        // name the unknown option.
        const ToolRun wrong = run(command + " --no-such-option");
        EXPECT_EQ(wrong.status, 2) << command;
        EXPECT_EQ(wrong.err, "glissade-levels: " + command +
                                 ": unknown option --no-such-option (try glissade-levels help " + command + ")\n");
    }
}

}  // namespace
