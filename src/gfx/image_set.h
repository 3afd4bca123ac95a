// The nine images and the font that the game draws with.
#pragma once

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

struct ImageSet {
    SDL_Surface* imgBoardBackground = nullptr;  // 242 x 240, behind the board
    SDL_Surface* imgTitle = nullptr;            // 320 x 240, title screen with its menu
    SDL_Surface* imgPointer = nullptr;          // 16 x 16, selection marker of both menus
    SDL_Surface* imgTiles = nullptr;            // 256 x 16, the sixteen cell pictures
    SDL_Surface* imgSidePanel = nullptr;        // 78 x 241, legend, read-outs and logo
    SDL_Surface* imgCursor = nullptr;           // 16 x 16, colour-keyed board cursor
    SDL_Surface* imgMessages = nullptr;         // 237 x 86, message panels and the title plate
    SDL_Surface* imgGameMenu = nullptr;         // 158 x 92, in-game menu panel
    SDL_Surface* imgMarks = nullptr;            // 80 x 98, blocks at home and the par read-outs
    TTF_Font* hudFont = nullptr;                // VeraBd.ttf at 12 points
};
