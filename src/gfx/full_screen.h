// The desktop's full screen: the game's picture enlarged by the largest whole factor that
// fits the screen, centred on black, and back to its window. The browser's page has its own
// full screen, so there the switch changes nothing.
#pragma once

#include <SDL.h>

// True where the game's picture is a window of a window system (X11, Wayland), which draws a
// mouse pointer over it and can give it the whole screen; not on a console's framebuffer, nor in
// the browser, whose page does both.
bool inWindowSystem();

// Notes the desktop's size, which full screen takes; read before the game sets its own mode.
void noteDesktopSize();

// Switches between the window and the whole screen and returns the surface to compose the
// frames on from now, showing the picture it had. The display given is the game's: freed here
// when it was a composition surface of its own. Where the switch fails, the game stays or comes
// back in its window. Outside a window system it changes nothing.
SDL_Surface* toggleFullScreen(SDL_Surface* display);
