// The platform's rest. On the desktop and the consoles the library's rest (rest.cpp) sleeps
// in the process; the browser shows a frame and delivers a key only while the game has given
// the page control back, so there the rest yields to the page instead.
#pragma once

// Puts the platform's rest in place through useRest, before the game first rests. The desktop
// and the consoles keep the library's.
void usePlatformRest();
