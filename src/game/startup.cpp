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
#include "gfx/images.h"
#include "gfx/layout.h"
#include "input/clock.h"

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

bool startUp()
{
    // Read before the library starts its tick counter. Backdated by one menu interval, so
    // the title menu's first paced sample is due at once even where the library's counter
    // already runs before it is started (then this reading is near 0, not far from all later ones).
    game.lastInputTick = currentTicks() - (MenuPaceMs + 1);
    game.controls.fill(0);
    // Only for the span of the video set-up: afterwards a hang-up ends the game as it ends
    // any program (the desktop's way of stopping a game that no keyboard reaches).
    ignoringHangUp([] {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
        game.display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
    });
    if (!game.display) {
        std::fprintf(stderr, "glissade: cannot set the %dx%d display: %s\n", ScreenWidth, ScreenHeight,
                     SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_WM_SetCaption("Glissade", "Glissade");
    SDL_JoystickOpen(0);
    SDL_ShowCursor(0);
    TTF_Init();
    if (!loadAssets(game.images)) {
        // Every screen writes text, so without the font there is no game to show.
        std::fprintf(stderr, "glissade: cannot open the font file %s in %s: %s\n", FontFileName,
                     workingDirectory().c_str(), TTF_GetError());
        releaseAssets(game.images);
        TTF_Quit();
        SDL_Quit();
        return false;
    }
    loadPackList();
    return true;
}

int startModeForTitleChoice(int choice) { return choice == TitleLastComplete ? 1 : 0; }

int runGame()
{
    if (!startUp())
        return 1;
    const int choice = runTitleMenu();
    if (choice == TitleReboot)
        exitToSystemMenu();
    game.levelIndex = 0;
    openPack(startModeForTitleChoice(choice));
    runPlayLoop();
}
