// The browser's page shows the canvas on the whole screen itself (its button, F11 and
// Alt+Return): the game keeps drawing its 320x240 canvas.
#include "gfx/full_screen.h"

bool inWindowSystem() { return false; }

void noteDesktopSize() {}

SDL_Surface* toggleFullScreen(SDL_Surface* display) { return display; }
