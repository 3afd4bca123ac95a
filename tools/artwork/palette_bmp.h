// Turning a true-colour picture into an 8-bit palettised BMP file, the same bytes on every run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

using Palette = std::array<Rgb, 256>;

struct IndexedImage {
    int w = 0, h = 0;
    Palette palette{};
    std::vector<uint8_t> indices;  // row by row from the top
};

// Picks at most 256 colours for the picture: its own colours when it has no more than 256,
// else its exact colours and a median cut of the others; every pixel then takes the nearest
// palette colour.
IndexedImage reduceToPalette(const Canvas& canvas);

// The complete file: 14-byte file header, 40-byte information header, 256-entry palette,
// rows bottom-up each padded to a multiple of 4 bytes, pixel data from byte 1078.
std::vector<uint8_t> encodeBmp(const IndexedImage& image);

// Writes bytes to path; false (with errno set) when the file cannot be written whole.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
