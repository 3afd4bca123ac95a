// The built-in artwork: each image a complete BMP file compiled into the program.
#pragma once

#include <cstddef>

// The arrays are declared without a size, so sizeof cannot measure them here and each length
// travels beside its array. Without extern, a const at this level would be private to every source
// file and would need its value here.
extern const unsigned char BoardBackgroundBmp[];
extern const size_t BoardBackgroundBmpLength;
extern const unsigned char TitleBmp[];
extern const size_t TitleBmpLength;
extern const unsigned char PointerBmp[];
extern const size_t PointerBmpLength;
extern const unsigned char TilesBmp[];
extern const size_t TilesBmpLength;
extern const unsigned char SidePanelBmp[];
extern const size_t SidePanelBmpLength;
extern const unsigned char CursorBmp[];
extern const size_t CursorBmpLength;
extern const unsigned char MessagesBmp[];
extern const size_t MessagesBmpLength;
extern const unsigned char GameMenuBmp[];
extern const size_t GameMenuBmpLength;
extern const unsigned char MarksBmp[];
extern const size_t MarksBmpLength;
