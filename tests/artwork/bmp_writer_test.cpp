// The generator's palette reduction and BMP encoder, read back by the graphics library's decoder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "canvas.h"
#include "palette_bmp.h"

namespace {

// Decodes encoded bytes as the game does and returns the pixels as colours, row by row from the top.
std::vector<Rgb> decode(const std::vector<uint8_t>& bytes, int& w, int& h)
{
    std::vector<Rgb> pixels;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
    if (!surface) {
        ADD_FAILURE() << "the decoder refuses the file: " << SDL_GetError();
        return pixels;
    }
    w = surface->w;
    h = surface->h;
    EXPECT_EQ(surface->format->BitsPerPixel, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SDL_Color c = surface->format->palette->colors[static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x]];
            pixels.push_back(Rgb{c.r, c.g, c.b});
        }
    SDL_FreeSurface(surface);
    return pixels;
}

TEST(BmpWriter, KeepsEveryPixelOfAFewColouredPictureOfOddWidth)
{
    // 5 x 3: each row needs three bytes of padding, and rows must come back in their order.
    Canvas canvas = makeCanvas(5, 3, Rgb{4, 4, 4});
    putPixel(canvas, 0, 0, Rgb{255, 0, 0});
    putPixel(canvas, 4, 0, Rgb{0, 255, 0});
    putPixel(canvas, 0, 2, Rgb{0, 0, 255});
    putPixel(canvas, 4, 2, Rgb{255, 255, 255});
    putPixel(canvas, 2, 1, Rgb{5, 4, 4});  // close to its neighbours, yet kept apart
    std::vector<uint8_t> bytes = encodeBmp(reduceToPalette(canvas));
    EXPECT_EQ(bytes.size(), 1078u + 8u * 3u);
    int w = 0, h = 0;
    std::vector<Rgb> decoded = decode(bytes, w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(decoded, canvas.pixels);
}

TEST(PaletteReduction, ManyColoursBecomeAtMost256CloseOnes)
{
    // A smooth 64 x 64 picture of 4096 colours.
    Canvas canvas = makeCanvas(64, 64, Rgb{});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            putPixel(canvas, x, y, Rgb{uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2)});
    IndexedImage reduced = reduceToPalette(canvas);
    std::set<uint8_t> used(reduced.indices.begin(), reduced.indices.end());
    EXPECT_GT(used.size(), 200u) << "the palette is wasted";
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        Rgb want = canvas.pixels[i], got = reduced.palette[reduced.indices[i]];
        ASSERT_LE(std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b), 24)
            << "pixel " << i;
    }
    // The same picture always gives the same bytes.
    EXPECT_EQ(encodeBmp(reduced), encodeBmp(reduceToPalette(canvas)));
}

}  // namespace
