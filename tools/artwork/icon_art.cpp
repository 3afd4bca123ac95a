// The desktop icons: a few cells of a board, drawn with the game's own tiles over its own
// floor, a red block on its way to the red ball. Small sizes show the tiles pixel for pixel;
// the largest enlarges its scene without smoothing, as the game's window is enlarged.
#include "icon_art.h"

#include <vector>

#include "artwork.h"
#include "core/board.h"
#include "gfx/layout.h"

namespace {

// A square of cells, row by row from the top.
struct IconScene {
    int size;
    int cellsAcross;
    std::vector<CellCode> cells;
};

const IconScene& sceneFor(int size)
{
    // 16: the red block alone. 32: it turns down an arrow onto its ball. 48 and 256: the same
    // push among a stone, a fixed block and a second colour, as in a level.
    static const std::vector<IconScene> scenes = {
        {16, 1, {RedBlock}},
        {32, 2, {RedBlock, ArrowDown,
                 Empty, RedTarget}},
        {48, 3, {RedBlock, Empty, ArrowDown,
                 Stone, MixedBall, Empty,
                 BlueBlock, Empty, RedTarget}},
        {256, 4, {RedBlock, Empty, Empty, ArrowDown,
                  Empty, Stone, BlueTarget, Empty,
                  BlueBlock, Empty, FixedBlock, Empty,
                  Stone, YellowTarget, YellowBlock, RedTarget}},
    };
    for (const IconScene& scene : scenes)
        if (scene.size == size)
            return scene;
    return scenes.front();
}

// Each pixel of the picture becomes a factor x factor square.
Canvas enlarged(const Canvas& picture, int factor)
{
    Canvas out = makeCanvas(picture.w * factor, picture.h * factor, Black);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            putPixel(out, x, y, pixelOf(picture, x / factor, y / factor));
    return out;
}

}  // namespace

Canvas makeIcon(int size)
{
    const IconScene& scene = sceneFor(size);
    const Canvas tiles = makeTiles();
    const Canvas floor = makeBoardBackground();
    const int side = scene.cellsAcross * TileSize;
    Canvas picture = makeCanvas(side, side, Black);
    for (int row = 0; row < scene.cellsAcross; ++row)
        for (int column = 0; column < scene.cellsAcross; ++column) {
            CellCode code = scene.cells[static_cast<size_t>(row * scene.cellsAcross + column)];
            int x = column * TileSize, y = row * TileSize;
            // The board's floor away from its bevelled rim, then the cell's tile (code 0 has none).
            copyRect(floor, TileSize * (column + 1), TileSize * (row + 1), TileSize, TileSize, picture, x, y);
            if (code != Empty)
                copyRect(tiles, TileSize * code, 0, TileSize, TileSize, picture, x, y);
        }
    return side == scene.size ? picture : enlarged(picture, scene.size / side);
}
