// The board of a level: cell codes, the two layers, directions and the cursor.
#pragma once

#include <array>
#include <cstdint>

constexpr int BoardSize = 15;
constexpr int CellCount = BoardSize * BoardSize;

// One byte per cell; the value is also the index of the cell's tile in the tile strip.
enum CellCode : uint8_t {
    Empty = 0,
    Stone = 1,
    RedBlock = 2,
    BlueBlock = 3,
    GreenBlock = 4,
    YellowBlock = 5,
    FixedBlock = 6,
    RedTarget = 7,
    BlueTarget = 8,
    GreenTarget = 9,
    YellowTarget = 10,
    MixedBall = 11,
    ArrowRight = 12,
    ArrowDown = 13,
    ArrowLeft = 14,
    ArrowUp = 15,
};

using Layer = std::array<uint8_t, CellCount>;

struct Board {
    Layer groundLayer{};  // fixed cells; blocks are split off when a level starts
    Layer blockLayer{};   // 0, or the code 2 to 5 of the block standing in the cell
};

enum Direction : int32_t {
    DirLeft = 0,
    DirRight = 1,
    DirUp = 2,
    DirDown = 3,
};

struct Cursor {
    int32_t column = 0;
    int32_t row = 0;
};

constexpr bool isOnBoard(int column, int row) { return column >= 0 && column < BoardSize && row >= 0 && row < BoardSize; }
constexpr bool isDirection(int dir) { return dir >= DirLeft && dir <= DirDown; }
constexpr int cellIndex(int column, int row) { return column + BoardSize * row; }
constexpr int cellColumn(int cell) { return cell % BoardSize; }
constexpr int cellRow(int cell) { return cell / BoardSize; }

constexpr bool isBlockCode(uint8_t code) { return code >= RedBlock && code <= YellowBlock; }
// Ground codes 1 to 6 stop a sliding block; everything else, bytes of 16 and up included, lets it pass.
constexpr bool isObstacleGround(uint8_t code) { return code >= Stone && code <= FixedBlock; }
constexpr bool isTargetCode(uint8_t code) { return code >= RedTarget && code <= YellowTarget; }
constexpr bool isArrowCode(uint8_t code) { return code >= ArrowRight && code <= ArrowUp; }

// The block colour a target ball asks for (RedTarget -> RedBlock, ...).
constexpr uint8_t blockForTarget(uint8_t target) { return static_cast<uint8_t>(target - (RedTarget - RedBlock)); }

constexpr int columnStep(Direction d) { return d == DirLeft ? -1 : d == DirRight ? 1 : 0; }
constexpr int rowStep(Direction d) { return d == DirUp ? -1 : d == DirDown ? 1 : 0; }

// The direction an arrow code sends a block.
constexpr Direction arrowDirection(uint8_t arrow)
{
    switch (arrow) {
    case ArrowRight: return DirRight;
    case ArrowDown: return DirDown;
    case ArrowLeft: return DirLeft;
    default: return DirUp;
    }
}

// A block travelling in dir turns on entering this ground when it is an arrow pointing another way;
// an arrow pointing its own way is passed over like floor.
constexpr bool turnsBlock(uint8_t ground, Direction travelling)
{
    return isArrowCode(ground) && arrowDirection(ground) != travelling;
}
