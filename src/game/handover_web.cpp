// In the browser there is no console menu to hand over to: leaving the game starts the page
// afresh, back at the title, as a player who chose "Reboot" in a browser tab expects.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include "game/game_state.h"
#include "game/handover.h"
#include "gfx/images.h"

void exitToSystemMenu()
{
    releaseAssets(game.images);
    TTF_Quit();
    SDL_Quit();
    EM_ASM({ location.reload(); });
    // The page goes away; until it does, the game only rests.
    for (;;)
        emscripten_sleep(1000);
}
