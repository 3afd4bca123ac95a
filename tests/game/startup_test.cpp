// Start-up and the hand-over at exit: the real program when it cannot run, and the
// exit path in a child process, whose system calls the test watches.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/session.h"
#include "game/startup.h"
#include "input/controls.h"
#include "support/child_process.h"
#include "support/target_program.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string standardOutput;
    std::string standardError;
};

std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}

// Runs the game binary in the working directory with the video driver and arguments given,
// and reads what it prints (little enough to fit in the pipes).
ProgramRun runGameBinary(const char* videoDriver, const std::vector<std::string>& arguments = {})
{
    int errorPipe[2];
    int outputPipe[2];
    if (pipe(errorPipe) != 0 || pipe(outputPipe) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(errorPipe[1], STDERR_FILENO);
        dup2(outputPipe[1], STDOUT_FILENO);
        for (int fd : {errorPipe[0], errorPipe[1], outputPipe[0], outputPipe[1]})
            close(fd);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        execTargetProgram(GLISSADE_BINARY, arguments);
        _exit(127);
    }
    close(errorPipe[1]);
    close(outputPipe[1]);
    ProgramRun run;
    run.standardError = readAll(errorPipe[0]);
    run.standardOutput = readAll(outputPipe[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

class StartupTest : public GameTest {
protected:
    // The game's working directory: its font and a pack list.
    void layOutRunDirectory()
    {
        fs::copy_file(GLISSADE_FONT_FILE, "VeraBd.ttf");
        writeFile("kubrill/packs.list", "first\nsecond\n");
    }
};

TEST_F(StartupTest, GameThatCannotRunSaysWhyInOneLineAndEndsWithStatus1)
{
    const struct {
        const char* name;
        const char* videoDriver;
        bool withFont;
        std::string expectedStart;
    } cases[] = {
        {"no display", "no-such-video-driver", true, "glissade: cannot set the 320x240 display: "},
        {"no font file", "dummy", false, "glissade: cannot open the font file VeraBd.ttf in "},
    };
    for (const auto& c : cases) {
        fs::remove("VeraBd.ttf");
        if (c.withFont)
            fs::copy_file(GLISSADE_FONT_FILE, "VeraBd.ttf");
        const ProgramRun run = runGameBinary(c.videoDriver);
        EXPECT_EQ(run.status, 1) << c.name;
        ASSERT_FALSE(run.standardError.empty()) << c.name;
        EXPECT_EQ(run.standardError.rfind(c.expectedStart, 0), 0u) << c.name << ": " << run.standardError;
        EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << c.name << ": one line";
        // The library's own reason follows the colon.
        EXPECT_GT(run.standardError.size(), c.expectedStart.size() + 2) << c.name;
    }
}

TEST(CommandLine, ChoosesTheButtonLayoutOrTheHelp)
{
    const struct {
        std::vector<const char*> arguments;
        CommandLineRequest request;
        const ButtonLayout* layout;  // for RunTheGame
        const char* complaintStart;  // for WrongCommandLine
    } cases[] = {
        {{}, RunTheGame, &Gp2xLayout, ""},
        {{"--buttons", "dingux"}, RunTheGame, &DinguxLayout, ""},
        {{"--buttons=dingux"}, RunTheGame, &DinguxLayout, ""},
        {{"--buttons", "gp2x"}, RunTheGame, &Gp2xLayout, ""},
        {{"--buttons", "miyoo"}, RunTheGame, &MiyooLayout, ""},
        {{"--buttons", "dingux", "--buttons", "gp2x"}, RunTheGame, &Gp2xLayout, ""},  // the last one counts
        {{"--native"}, RunTheGame, &Gp2xLayout, ""},
        {{"--buttons", "dingux", "--native"}, RunTheGame, &DinguxLayout, ""},
        {{"--native=yes"}, WrongCommandLine, nullptr, "unknown argument '--native=yes'"},
        {{"--help"}, ShowHelp, nullptr, ""},
        {{"-h"}, ShowHelp, nullptr, ""},
        {{"--buttons", "dingux", "--help"}, ShowHelp, nullptr, ""},
        {{"--buttons", "snes"}, WrongCommandLine, nullptr, "unknown button layout 'snes'"},
        {{"--buttons", "Dingux"}, WrongCommandLine, nullptr, "unknown button layout 'Dingux'"},
        {{"--buttons="}, WrongCommandLine, nullptr, "unknown button layout ''"},
        {{"--buttons"}, WrongCommandLine, nullptr, "--buttons needs a layout"},
        {{"--buttons", "dingux", "extra"}, WrongCommandLine, nullptr, "unknown argument 'extra'"},
        {{"-buttons", "dingux"}, WrongCommandLine, nullptr, "unknown argument '-buttons'"},
        {{"--bogus", "--help"}, WrongCommandLine, nullptr, "unknown argument '--bogus'"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"glissade"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string described;
        for (const char* argument : c.arguments)
            described += std::string(" ") + argument;
        const ButtonLayout* layout = nullptr;
        bool nativeSize = true;
        std::string complaint;
        const CommandLineRequest request =
            readCommandLine(static_cast<int>(argv.size()), argv.data(), layout, nativeSize, complaint);
        EXPECT_EQ(request, c.request) << described;
        if (c.request == RunTheGame) {
            EXPECT_EQ(layout, c.layout) << described;
            EXPECT_EQ(nativeSize, described.find("--native") != std::string::npos) << described;
        }
        if (c.request == WrongCommandLine) {
            EXPECT_EQ(complaint.rfind(c.complaintStart, 0), 0u) << described << ": " << complaint;
            // Every complaint names the layouts to choose from.
            EXPECT_NE(complaint.find("gp2x"), std::string::npos) << described << ": " << complaint;
            EXPECT_NE(complaint.find("dingux"), std::string::npos) << described << ": " << complaint;
            EXPECT_NE(complaint.find("miyoo"), std::string::npos) << described << ": " << complaint;
        }
    }
}

TEST_F(StartupTest, WrongCommandLineSaysSoInOneLineBeforeAnyWindow)
{
    // With a video driver that cannot open a display, a game that tried the display before
    // reading its arguments would complain of the display instead.
    layOutRunDirectory();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--buttons", "snes"}, {"--buttons"}, {"--fullscreen"}}) {
        const ProgramRun run = runGameBinary("no-such-video-driver", arguments);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.standardError.rfind("glissade: ", 0), 0u) << run.standardError;
        EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << "one line: " << run.standardError;
        EXPECT_NE(run.standardError.find("gp2x"), std::string::npos) << run.standardError;
        EXPECT_NE(run.standardError.find("dingux"), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardOutput, "");
    }
}

TEST_F(StartupTest, HelpListsEveryLayoutWithItsTables)
{
    const ProgramRun run = runGameBinary("no-such-video-driver", {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    for (int i = 0; i < ButtonLayoutCount; ++i) {
        const ButtonLayout& layout = *ButtonLayouts[i];
        EXPECT_NE(run.standardOutput.find(std::string("\n") + layout.name + ": "), std::string::npos) << layout.name;
        for (int k = 0; k < layout.keyCount; ++k)
            EXPECT_NE(run.standardOutput.find(layout.keys[k].label), std::string::npos) << layout.keys[k].label;
        for (int b = 0; b < layout.buttonCount; ++b)
            EXPECT_NE(run.standardOutput.find(layout.buttons[b].label), std::string::npos) << layout.buttons[b].label;
    }
    EXPECT_NE(run.standardOutput.find("Left Ctrl (A)"), std::string::npos) << "the ignored A button is named";
    EXPECT_NE(run.standardOutput.find("Left Alt (A)"), std::string::npos) << "the A button of miyoo is named";
    for (const Control& control : Controls)
        EXPECT_NE(run.standardOutput.find(std::string("  ") + control.description + " "), std::string::npos)
            << "no line for " << control.description;
}

TEST_F(StartupTest, PreparesTheGameForItsTitleMenu)
{
    layOutRunDirectory();
    const int status = exitStatusOfChild([] {
        game.controls.fill(1);
        if (!startUp())
            return 10;
        if (!game.display || game.display->w != 320 || game.display->h != 240 ||
            game.display->format->BitsPerPixel != 16)
            return 11;
        for (int32_t slot : game.controls)
            if (slot != 0)
                return 12;
        // A control held when the title menu first runs acts on its first pass.
        if (!pacedSampleDue(game.lastInputTick, MenuPaceMs))
            return 13;
        if (game.packList != PackList{"first", "second"})
            return 14;
        if (game.packFile || !game.recordsPath.empty())
            return 15;  // no pack is opened before the title menu
        return 0;
    });
    EXPECT_EQ(status, 0) << "10 start-up failed, 11 display, 12 controls, 13 pacing, 14 pack list, 15 a pack opened";
}

TEST(TitleChoice, OnlyLastCompleteLooksForTheFirstUnsolvedLevel)
{
    EXPECT_EQ(packStartForTitleChoice(TitleStart), PackStart::ChosenLevel);
    EXPECT_EQ(packStartForTitleChoice(TitleLastComplete), PackStart::FirstWithoutRecord);
    EXPECT_EQ(packStartForTitleChoice(TitlePackLine), PackStart::ChosenLevel);
}

// The run of a player who chooses "reboot" at once; 99 when the hand-over came back.
int startUpAndLeave()
{
    if (startUp())
        exitToSystemMenu();
    return 99;
}

// What a traced child asked the system for on its way out.
struct HandOver {
    int status = -1;
    std::vector<std::string> directories;  // chdir paths, in order
    std::vector<std::vector<std::string>> programs;  // execve path followed by its arguments
};

#if defined(__x86_64__)
// The exit status of a child that may not be traced here.
constexpr int CannotTrace = 98;

std::string stringAt(pid_t child, unsigned long long address)
{
    std::string text;
    for (;; address += sizeof(long)) {
        errno = 0;
        const long word = ptrace(PTRACE_PEEKDATA, child, address, nullptr);
        if (errno != 0)
            return text;
        const char* bytes = reinterpret_cast<const char*>(&word);
        for (size_t i = 0; i < sizeof word; ++i) {
            if (bytes[i] == '\0')
                return text;
            text.push_back(bytes[i]);
        }
    }
}

// Runs body in a child under ptrace and notes its chdir and execve calls until it ends.
HandOver traceHandOver(void (*body)())
{
    HandOver result;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(CannotTrace);
        raise(SIGSTOP);
        body();
        _exit(99);  // the hand-over came back
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        if (WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        return result;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pendingSignal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, pendingSignal);
        pendingSignal = 0;
        if (waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
            break;
        }
        if (WIFSIGNALED(status))
            break;
        if (!WIFSTOPPED(status))
            continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pendingSignal = WSTOPSIG(status);
            continue;
        }
        user_regs_struct registers{};
        ptrace(PTRACE_GETREGS, child, nullptr, &registers);
        if (static_cast<long>(registers.rax) != -ENOSYS)
            continue;  // the stop on leaving a call; its entry was noted
        if (registers.orig_rax == SYS_chdir)
            result.directories.push_back(stringAt(child, registers.rdi));
        if (registers.orig_rax == SYS_execve) {
            std::vector<std::string> program{stringAt(child, registers.rdi)};
            for (unsigned long long argument = registers.rsi;; argument += sizeof(long)) {
                errno = 0;
                const long pointer = ptrace(PTRACE_PEEKDATA, child, argument, nullptr);
                if (errno != 0 || pointer == 0)
                    break;
                program.push_back(stringAt(child, static_cast<unsigned long long>(pointer)));
            }
            result.programs.push_back(program);
        }
    }
    return result;
}
#endif

TEST_F(StartupTest, HandOverTriesTheConsoleMenuThenEndsWithStatus0)
{
#if defined(__x86_64__)
    ASSERT_FALSE(fs::exists(ConsoleMenuProgram)) << "this test expects a machine without the console's menu program";
    layOutRunDirectory();
    const HandOver handOver = traceHandOver([] { startUpAndLeave(); });
    if (handOver.status == CannotTrace) {
        // This machine does not let a test trace its child: the exit status alone is checked.
        EXPECT_EQ(exitStatusOfChild(startUpAndLeave), 0);
        return;
    }
    EXPECT_EQ(handOver.status, 0);
    EXPECT_EQ(handOver.directories, std::vector<std::string>{"/usr/gp2x"});
    const std::vector<std::vector<std::string>> expected = {{"/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu"}};
    EXPECT_EQ(handOver.programs, expected);
    EXPECT_FALSE(fileExists("kubrill/first.scd")) << "leaving writes no records";
#else
    // Without the register layout to watch the calls, check the exit status alone.
    layOutRunDirectory();
    EXPECT_EQ(exitStatusOfChild(startUpAndLeave), 0);
#endif
}

TEST_F(StartupTest, HandOverFromPlayLeavesUnsavedRecordsUnwritten)
{
    layOutRunDirectory();
    writePack("first", {levelRecord("One", std::vector<std::string>{"R.r"})});
    writeFile("kubrill/first.scd", recordBytes({40}));
    const int status = exitStatusOfChild([] {
        if (!startUp())
            return 10;
        game.packIndex = 0;
        game.levelIndex = 0;
        game.controls[CtlPush] = 1;
        openPack(PackStart::ChosenLevel);
        game.recordTable[0] = 7;  // improved in play, never saved
        exitToSystemMenu();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile("kubrill/first.scd"), recordBytes({40}));
}

// How a child process ended: its exit status, or the signal that ended it.
struct Ending {
    int status = -1;
    int signal = 0;
};

Ending endingOfChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    Ending ending;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status))
            ending.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            ending.signal = WTERMSIG(status);
    }
    return ending;
}

// What the framebuffer driver does to a session leader without a terminal: a terminal
// opened by the leader becomes its controlling terminal, and letting go of it (TIOCNOTTY)
// hangs up the terminal's foreground group, the leader's own. A pseudo-terminal stands in
// for the virtual console. Returns 0, or 20 and up when the stage could not be set.
int leadSessionAndLetGoOfTerminal(bool ignoring)
{
    if (setsid() < 0)
        return 20;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return 21;
    const int terminal = open(ptsname(master), O_RDWR);  // without O_NOCTTY: it becomes the session's
    if (terminal < 0)
        return 22;
    const auto letGo = [] {
        const int current = open("/dev/tty", O_RDWR);
        if (current >= 0) {
            ioctl(current, TIOCNOTTY);
            close(current);
        }
    };
    if (ignoring)
        ignoringHangUp(letGo);
    else
        letGo();
    return 0;
}

TEST(HangUpDuringVideoSetUp, SessionLeaderThatLetsGoOfItsTerminalSurvivesOnlyWithHangUpIgnored)
{
    const Ending unguarded = endingOfChild([] { return leadSessionAndLetGoOfTerminal(false); });
    EXPECT_EQ(unguarded.signal, SIGHUP) << "exit status " << unguarded.status;
    const Ending guarded = endingOfChild([] { return leadSessionAndLetGoOfTerminal(true); });
    EXPECT_EQ(guarded.signal, 0);
    EXPECT_EQ(guarded.status, 0) << "20 and up: the terminal could not be set up";
}

int hangUpsSeen = 0;
void countHangUp(int) { ++hangUpsSeen; }

TEST(HangUpDuringVideoSetUp, TheDispositionBeforeComesBackAfterwards)
{
    // A handler the program had: untouched inside, called again after.
    const Ending handled = endingOfChild([] {
        signal(SIGHUP, countHangUp);
        ignoringHangUp([] { raise(SIGHUP); });
        if (hangUpsSeen != 0)
            return 1;
        raise(SIGHUP);
        return hangUpsSeen == 1 ? 0 : 2;
    });
    EXPECT_EQ(handled.status, 0) << "1: the handler ran inside, 2: it was not restored";
    // The default: a hang-up after the set-up ends the game, as the desktop's documents say.
    const Ending byDefault = endingOfChild([] {
        signal(SIGHUP, SIG_DFL);
        ignoringHangUp([] { raise(SIGHUP); });
        raise(SIGHUP);
        return 0;
    });
    EXPECT_EQ(byDefault.signal, SIGHUP);
    EXPECT_EQ(byDefault.status, -1);
}

}  // namespace
