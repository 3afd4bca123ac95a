// The desktop icons of the game: small scenes of its own tiles.
#pragma once

#include "canvas.h"

// The icon sizes a desktop asks for, in pixels; each icon is square.
constexpr int IconSizes[4] = {16, 32, 48, 256};

// The icon of the given size (one of IconSizes).
Canvas makeIcon(int size);
