// Instruction cost of composing the play screen, against one plain full-screen blit; and
// of enlarging one frame onto a 640x480 framebuffer, against one plain blit of that size.
//
// Run it as it is: it starts itself again under valgrind's callgrind, which counts
// the instructions of the measured calls alone (repeatable on a busy machine), then
// reads the counts back and prints them. The last line is the headline figure.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "game/game_state.h"
#include "game/screens.h"
#include "gfx/board_screen.h"
#include "gfx/enlarge.h"
#include "gfx/images.h"
#include "gfx/layout.h"

namespace fs = std::filesystem;

// The program runs as two processes. The parent process parses the options, starts a copy of
// itself under callgrind and waits for it. The copy builds a fixed level, switches counting on
// around two loops of equal length and has callgrind write one labelled dump for each. The parent
// then finds the dumps by their labels, divides both totals by the number of runs and prints the
// means and their ratio. Options reach the copy only through its command line, so a new option
// that affects the measurement must be added there too.
static const char* const Usage =
    "usage: board_screen_bench [--enlargement] [--runs N] [--run-dir DIR]\n"
    "\n"
    "Counts, with valgrind's callgrind, the instructions of one composition of the\n"
    "play screen on a busy level (every cell covered by a tile, three-digit read-outs)\n"
    "and of one plain blit of a 320x240 surface in the display format onto the display,\n"
    "the least that any repaint of the whole screen costs. Prints both and, last,\n"
    "\"composition/blit ratio: R\".\n"
    "\n"
    "With --enlargement, counts instead the flip of one composed 320x240 frame onto a\n"
    "640x480 framebuffer (enlarged 2x, nearest-neighbour) and one plain blit of a 640x480\n"
    "surface in the screen's format onto it, and prints, last, \"2x frame/640x480 blit ratio: R\".\n"
    "\n"
    "  --enlargement  measure the enlargement instead of the composition\n"
    "  --runs N       measure N calls of each and report the mean (default 20)\n"
    "  --run-dir DIR  the game's run directory holding VeraBd.ttf (default: the build's)\n"
    "  --help         show this text\n"
    "\n"
    "Needs valgrind on the PATH. Runs in SDL's dummy video driver: no window opens.\n";

struct Options {
    int runs = 20;
    std::string runDirectory = GLISSADE_RUN_DIR;
    bool enlargement = false;
    bool measureInside = false;  // set on the copy that runs under callgrind
};

// Accepts only text that strtol consumes to the end and that lies from 1 to 100000: "12x" stops at
// the x and is refused, as is an empty string, where end stays at text. An overflowing number
// comes back as LONG_MAX or LONG_MIN and fails the range test, so the narrowing cast cannot lose
// digits. On failure value keeps what it held.
static bool parseCount(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 1 || parsed > 100000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Returns false, after printing why, when the arguments make no sense.
static bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that wants a value but stands last matches none of its branches and falls
        // through to the "unknown or incomplete" message, so argv is never read past its end.
        const bool hasValue = i + 1 < argc;
        if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (argument == "--runs" && hasValue) {
            if (!parseCount(argv[++i], options.runs)) {
                std::fprintf(stderr, "board_screen_bench: --runs wants a whole number from 1 to 100000, not '%s'\n",
                             argv[i]);
                return false;
            }
        } else if (argument == "--run-dir" && hasValue) {
            options.runDirectory = argv[++i];
        } else if (argument == "--enlargement") {
            options.enlargement = true;
        } else if (argument == "--measure-inside") {
            // Absent from the usage text, because runUnderCallgrind is what passes it.
            options.measureInside = true;
        } else {
            std::fprintf(stderr, "board_screen_bench: unknown or incomplete argument '%s'\n%s", argument.c_str(),
                         Usage);
            return false;
        }
    }
    return true;
}

// A level with a tile in every cell: the ground cycles through every code that has
// one, and a block stands on every third cell, on floor, balls and arrows alike.
static void setUpBusyLevel()
{
    static const uint8_t groundCodes[] = {Stone,        FixedBlock, RedTarget, BlueTarget, GreenTarget,
                                          YellowTarget, MixedBall,  ArrowRight, ArrowDown, ArrowLeft,
                                          ArrowUp,      Empty};
    static const uint8_t blockCodes[] = {RedBlock, BlueBlock, GreenBlock, YellowBlock};
    // For example, cell 0 is Stone, an obstacle, and gets no block. Cell 3 is BlueTarget and
    // divisible by 3, so it gets blockCodes[3 % 4], YellowBlock. Cell 11 is Empty and gets a block
    // although 11 is not divisible by 3, since otherwise nothing would cover it.
    for (int cell = 0; cell < CellCount; ++cell) {
        uint8_t ground = groundCodes[cell % std::size(groundCodes)];
        uint8_t block = 0;
        if (ground == Empty || (cell % 3 == 0 && !isObstacleGround(ground)))
            block = blockCodes[cell % std::size(blockCodes)];
        game.level.ground[cell] = ground;
        game.level.now.blockLayer[cell] = block;
    }
    game.level.now.cursor = Cursor{7, 7};
    game.levelIndex = 122;  // shown as "123"
    game.level.now.turnCount = 456;
    // The table needs levelIndex + 1 entries, here 123, for index 122 to be its last valid one.
    game.recordTable.assign(game.levelIndex + 1, 0);
    game.recordTable[game.levelIndex] = 789;
    game.levelCount = game.levelIndex + 1;
}

// Guards the level built by setUpBusyLevel: if an edit to its code tables left bare floor, the
// composition would have less to draw and the figure would drop without notice. A cell is bare
// only when its ground is Empty and no block stands on it.
static bool everyCellCovered()
{
    for (int cell = 0; cell < CellCount; ++cell)
        if (!isBlockCode(game.level.now.blockLayer[cell]) && game.level.ground[cell] == Empty)
            return false;
    return true;
}

// The part that runs under callgrind: two measured stretches, each dumped on its own.
static int measureInside(const Options& options)
{
    // Callgrind's output path is absolute, so leaving the starting directory does not change where
    // the dumps land.
    if (chdir(options.runDirectory.c_str()) != 0) {
        std::fprintf(stderr, "board_screen_bench: cannot enter the run directory %s: %s\n",
                     options.runDirectory.c_str(), std::strerror(errno));
        return 1;
    }
    // Must precede SDL_Init, which reads the variable when it picks a video driver. The final 1
    // overwrites a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    // The enlargement composes on a 320x240 surface and flips it onto a 640x480 screen.
    game.display = options.enlargement ? openEnlargedDisplay(2 * ScreenWidth, 2 * ScreenHeight)
                                       : SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
    TTF_Init();
    if (!game.display || !loadAssets(game.images)) {
        std::fprintf(stderr, "board_screen_bench: cannot set up the display or open %s in %s\n", FontFileName,
                     options.runDirectory.c_str());
        return 1;
    }
    setUpBusyLevel();
    if (!everyCellCovered()) {
        std::fprintf(stderr, "board_screen_bench: the busy level leaves a cell bare\n");
        return 1;
    }

    // With the enlargement this is the 640x480 framebuffer, not the smaller surface in
    // game.display; otherwise both are the same surface.
    SDL_Surface* screen = SDL_GetVideoSurface();
    SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, ScreenDepth, 0, 0, 0, 0);
    // The converted copy has the screen's own pixel format, so the measured blit is a plain copy
    // with no per-pixel conversion. It is a new surface, which is why plain can be freed at once.
    SDL_Surface* wholeScreen = SDL_DisplayFormat(plain);
    SDL_FreeSurface(plain);

    // Warm up first: the first renderings fill the font's glyph cache, which
    // every later composition finds filled.
    for (int i = 0; i < 3; ++i) {
        // Collection is still off here, so these rounds are not counted. With --enlargement they
        // are also the only calls that draw the board before the flips are measured.
        drawBoardScreen();
        SDL_BlitSurface(wholeScreen, nullptr, screen, nullptr);
    }

    // Collection starts off (--collect-atstart=no), so the first toggle turns it on and the second
    // turns it off. The toggles must stay paired, or the later stretch would count the wrong code.
    // The dump label has to match the name that runUnderCallgrind looks up, and it stays
    // "composition" when flips are measured.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < options.runs; ++i) {
        if (options.enlargement)
            flipDisplay(game.display);
        else
            drawBoardScreen();
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("composition");

    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < options.runs; ++i)
        SDL_BlitSurface(wholeScreen, nullptr, screen, nullptr);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("blit");

    SDL_FreeSurface(wholeScreen);
    // Without the enlargement, game.display is the surface from SDL_SetVideoMode, which SDL owns
    // and SDL_Quit frees.
    if (options.enlargement)
        SDL_FreeSurface(game.display);
    // Assets are released while SDL_ttf and SDL are still running, since a font must be closed
    // before TTF_Quit.
    releaseAssets(game.images);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

// The instruction total of one callgrind dump file, or -1.
static long long instructionsInDump(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    long long total = -1;
    // The last matching line wins, and atoll takes the first number after the key: "totals: 1500"
    // gives 1500. A file that cannot be opened yields no lines and leaves -1.
    while (std::getline(in, line)) {
        for (const char* key : {"totals:", "summary:"}) {
            const size_t length = std::strlen(key);
            if (line.compare(0, length, key) == 0)
                total = std::atoll(line.c_str() + length);
        }
    }
    return total;
}

// The dump whose trigger names this stretch, among callgrind's output files.
static long long instructionsOfStretch(const fs::path& folder, const std::string& stretch)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Only the first trigger line of a file is examined; if it names something else, the
            // search moves on to the next file.
            if (line.rfind("desc: Trigger:", 0) == 0) {
                if (line == "desc: Trigger: Client Request: " + stretch)
                    return instructionsInDump(entry.path());
                break;
            }
        }
    }
    return -1;
}

static int runUnderCallgrind(const Options& options, const char* self)
{
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char pattern[] = "/tmp/board-screen-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "board_screen_bench: cannot make a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const fs::path folder = pattern;
    // The command holds bare pointers, so outFile and runs are named strings that outlive the
    // execvp call.
    const std::string outFile = "--callgrind-out-file=" + (folder / "callgrind.out").string();
    const std::string runs = std::to_string(options.runs);
    std::vector<const char*> command = {"valgrind",    "--tool=callgrind", "--collect-atstart=no",
                                        outFile.c_str(), "--quiet",        self,
                                        "--measure-inside", "--runs",       runs.c_str(),
                                        "--run-dir",   options.runDirectory.c_str()};
    if (options.enlargement)
        command.push_back("--enlargement");
    // execvp finds the end of the argument list by this null pointer, so every option has to be
    // pushed before it.
    command.push_back(nullptr);
    std::fprintf(stderr, "board_screen_bench: counting %d %s and %d blits under callgrind...\n", options.runs,
                 options.enlargement ? "2x frames" : "compositions", options.runs);
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], const_cast<char* const*>(command.data()));
        // Reached only when execvp fails. _exit then ends the child without flushing stdio buffers
        // or running exit handlers inherited from the parent.
        std::fprintf(stderr, "board_screen_bench: cannot start valgrind: %s\n", std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    // The tests run in order: a failed fork must be caught before waitpid, where -1 would mean any
    // child. A run killed by a signal fails WIFEXITED, and status 127 means valgrind never
    // started.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "board_screen_bench: the measured run failed\n");
        fs::remove_all(folder);
        return 1;
    }
    const long long composition = instructionsOfStretch(folder, "composition");
    const long long blit = instructionsOfStretch(folder, "blit");
    fs::remove_all(folder);
    // -1 means no dump or no total was found. Zero is refused too, since perBlit is a divisor
    // below.
    if (composition <= 0 || blit <= 0) {
        std::fprintf(stderr, "board_screen_bench: callgrind wrote no counts for the measured calls\n");
        return 1;
    }
    // parseCount keeps runs at 1 or more, so this cannot divide by zero. With 20 runs, a total of
    // 4,000,000 gives 200,000 per call.
    const double perComposition = static_cast<double>(composition) / options.runs;
    const double perBlit = static_cast<double>(blit) / options.runs;
    if (options.enlargement) {
        std::printf("instructions per 2x frame (flipDisplay, 320x240 onto 640x480): %.0f\n", perComposition);
        std::printf("instructions per full-screen blit (640x480, screen format): %.0f\n", perBlit);
        std::printf("2x frame/640x480 blit ratio: %.2f\n", perComposition / perBlit);
        return 0;
    }
    std::printf("instructions per composition (drawBoardScreen, busy level): %.0f\n", perComposition);
    std::printf("instructions per full-screen blit (320x240, display format): %.0f\n", perBlit);
    std::printf("composition/blit ratio: %.2f\n", perComposition / perBlit);
    return 0;
}

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    // Has to come before the valgrind test below, because the measuring copy does run under
    // valgrind and would otherwise be turned away.
    if (options.measureInside)
        return measureInside(options);
    if (RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "board_screen_bench: run it directly; it starts valgrind itself\n");
        return 2;
    }
    // The program's own path, resolved here: under valgrind /proc/self/exe names valgrind.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "board_screen_bench: cannot find its own program file: %s\n", error.message().c_str());
        return 1;
    }
    return runUnderCallgrind(options, self.c_str());
}
