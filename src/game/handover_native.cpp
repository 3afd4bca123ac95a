// Releasing the artwork and the library, then starting the console's menu program.
#include "game/handover.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game/game_state.h"
#include "gfx/images.h"

void exitToSystemMenu()
{
    releaseAssets(game.images);
    TTF_Quit();
    SDL_Quit();
    if (chdir(ConsoleMenuFolder) != 0) {
        // The menu program is started by its full path all the same.
    }
    execl(ConsoleMenuProgram, ConsoleMenuProgram, static_cast<char*>(nullptr));
    // No console menu here (a desktop): the game simply ends.
    std::fflush(stdout);
    std::exit(0);
}
