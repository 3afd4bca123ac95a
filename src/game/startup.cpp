// Start-up sequence and the title dispatch.
#include "game/startup.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "game/handover.h"
#include "game/menus.h"
#include "game/play_loop.h"
#include "game/session.h"
#include "game/storage.h"
#include "gfx/enlarge.h"
#include "gfx/full_screen.h"
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/clock.h"
#include "input/control_rows.h"
#include "input/controls.h"
#include "input/platform_rest.h"

static std::string workingDirectory()
{
    char path[4096];
    return getcwd(path, sizeof path) ? std::string(path) : std::string("(unknown)");
}

void ignoringHangUp(const std::function<void()>& work)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    const bool changed = sigaction(SIGHUP, &ignore, &previous) == 0;
    work();
    if (changed)
        sigaction(SIGHUP, &previous, nullptr);
}

// The images and the font; without the font, one line on standard error and the library shut down.
static bool loadArtwork()
{
    TTF_Init();
    if (loadAssets(game.images))
        return true;
    // Every screen writes text, so without the font there is no game to show.
    std::fprintf(stderr, "glissade: cannot open the font file %s in %s: %s\n", FontFileName,
                 workingDirectory().c_str(), TTF_GetError());
    releaseAssets(game.images);
    TTF_Quit();
    SDL_Quit();
    return false;
}

// The pointer reads its points against the picture as the screen shows it now.
static void followShownPicture()
{
    const ShownPicture shown = shownPicture(game.display);
    setPointerFrame(PointerFrame{shown.left, shown.top, shown.factor});
}

// F11 and Alt+Return: the window becomes the whole screen, or the whole screen the window,
// showing the same picture; the loops go on composing on the display it leaves.
static void switchFullScreen()
{
    game.display = toggleFullScreen(game.display);
    if (!game.display) {
        std::fprintf(stderr, "glissade: cannot set the %dx%d display again: %s\n", ScreenWidth, ScreenHeight,
                     SDL_GetError());
        std::exit(1);
    }
    followShownPicture();
    flipDisplay(game.display);
}

bool startUp(bool nativeSize)
{
    // Read before the library starts its tick counter. Backdated by one menu interval, so
    // the title menu's first paced sample is due at once even where the library's counter
    // already runs before it is started (then this reading is near 0, not far from all later ones).
    game.lastInputTick = currentTicks() - (MenuPaceMs + 1);
    game.controls.fill(0);
    usePlatformRest();
    // Only for the span of the video set-up: afterwards a hang-up ends the game as it ends
    // any program (the desktop's way of stopping a game that no keyboard reaches).
    // The framebuffer's mode before the library changes it (none under X, or without one).
    FramebufferMode before;
    readFramebufferMode(before);
    ignoringHangUp([nativeSize, &before] {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
        noteDesktopSize();
        game.display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
        // A framebuffer that kept a larger mode would show the game small in a corner.
        if (game.display && !nativeSize)
            game.display = enlargedDisplayIfLarger(game.display, before);
    });
    if (!game.display) {
        std::fprintf(stderr, "glissade: cannot set the %dx%d display: %s\n", ScreenWidth, ScreenHeight,
                     SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_WM_SetCaption("Glissade", "Glissade");
    SDL_JoystickOpen(0);
    // The mouse pointer shows only where it plays, and where a window system draws it: on a
    // console's framebuffer the library would paint an arrow into the picture.
    SDL_ShowCursor(game.buttonLayout->pointerPlays && inWindowSystem() ? SDL_ENABLE : SDL_DISABLE);
    followShownPicture();
    if (!loadArtwork())
        return false;
    openRecordStorage();
    loadPackList();
    return true;
}

PackStart packStartForTitleChoice(TitleChoice choice)
{
    return choice == TitleLastComplete ? PackStart::FirstWithoutRecord : PackStart::ChosenLevel;
}

// The layouts' names with the separator between them, for the lines that name the layouts.
static std::string layoutNames(const char* separator)
{
    std::string names;
    for (int i = 0; i < ButtonLayoutCount; ++i)
        names += (i > 0 ? separator : "") + std::string(ButtonLayouts[i]->name);
    return names;
}

CommandLineRequest readCommandLine(int argc, const char* const* argv, const ButtonLayout*& layout,
                                   bool& nativeSize, std::string& complaint)
{
    layout = &Gp2xLayout;
    nativeSize = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help")
            return ShowHelp;
        if (argument == "--native") {
            nativeSize = true;
            continue;
        }
        std::string name;
        if (argument == "--buttons") {
            if (i + 1 == argc) {
                complaint = "--buttons needs a layout: " + layoutNames(", ");
                return WrongCommandLine;
            }
            name = argv[++i];
        } else if (argument.rfind("--buttons=", 0) == 0) {
            name = argument.substr(std::string("--buttons=").size());
        } else {
            complaint = "unknown argument '" + argument + "'; usage: glissade [--buttons " + layoutNames("|") +
                        "] [--native]";
            return WrongCommandLine;
        }
        layout = findButtonLayout(name.c_str());
        if (!layout) {
            complaint = "unknown button layout '" + name + "'; the layouts are " + layoutNames(", ");
            return WrongCommandLine;
        }
    }
    return RunTheGame;
}

// One layout's tables: for each control, its keys and what drives it on a joystick.
static void printLayout(FILE* out, const ButtonLayout& layout)
{
    std::fprintf(out, "\n%s: %s\n", layout.name, layout.summary);
    std::fprintf(out, "  %-34s %-24s %s\n", "control", "key", "joystick");
    for (const ControlRow& row : controlRows(layout))
        std::fprintf(out, "  %-34s %-24s %s\n", row.description.c_str(), row.keys.empty() ? "-" : row.keys.c_str(),
                     row.joystick.empty() ? "-" : row.joystick.c_str());
    std::fprintf(out, "  Nothing: %s.\n", layout.ignored);
}

void printHelp(FILE* out)
{
    std::fprintf(out,
                 "Usage: glissade [--buttons LAYOUT] [--native]\n"
                 "\n"
                 "Glissade, the sliding-block puzzle. It runs in the folder it is started in: it reads\n"
                 "kubrill/ (the pack list, the level packs and the records) and %s there.\n"
                 "\n"
                 "  --buttons LAYOUT  which keys and buttons drive the game: %s (default gp2x;\n"
                 "                    ./play.sh and the desktop's glissade command choose pc)\n"
                 "  --native          on a framebuffer larger than 320x240, keep the game at its own\n"
                 "                    size instead of enlarging it to fill the screen\n"
                 "  -h, --help        show this help and exit\n"
                 "\n"
                 "Controls act while held. Hold a push control with a direction to push the block under\n"
                 "the cursor; undo takes back the last push or restart. To leave, choose \"Reboot\" in\n"
                 "the in-game menu or \"reboot\" on the title, or hold previous and next level together.\n"
                 "In the layouts other than gp2x (the console's own table), a press of a direction or\n"
                 "undo steps once and repeats only when held longer than 250 ms, the menu control closes\n"
                 "the menu again, Start shows a card of these controls, and the window's close button leaves.\n"
                 "In pc the mouse plays as well: a click on a cell puts the cursor there, a drag from a\n"
                 "block pushes it that way (the cursor follows), a click on a menu line chooses it; F11\n"
                 "or Alt+Return switches between the window and the whole screen.\n",
                 FontFileName, layoutNames(", ").c_str());
    for (int i = 0; i < ButtonLayoutCount; ++i)
        printLayout(out, *ButtonLayouts[i]);
}

int runGame(int argc, const char* const* argv)
{
    // Read before anything of the library starts, so a wrong command line opens no window.
    const ButtonLayout* layout = nullptr;
    bool nativeSize = false;
    std::string complaint;
    switch (readCommandLine(argc, argv, layout, nativeSize, complaint)) {
    case ShowHelp: printHelp(stdout); return 0;
    case WrongCommandLine: std::fprintf(stderr, "glissade: %s (try --help)\n", complaint.c_str()); return 2;
    case RunTheGame: break;
    }
    game.buttonLayout = layout;
    onQuitRequest(exitToSystemMenu);
    onFullScreenRequest(switchFullScreen);
    if (!startUp(nativeSize))
        return 1;
    const TitleChoice choice = runTitleMenu();
    if (choice == TitleReboot)
        exitToSystemMenu();
    game.levelIndex = 0;
    openPack(packStartForTitleChoice(choice));
    runPlayLoop();
}
