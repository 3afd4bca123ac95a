// The browser's text, laid out from the glyph atlas, held against the desktop's SDL_ttf
// pixel for pixel: the box, every glyph's place, the kerning and the library's clipping.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "glyph_atlas_maker.h"
#include "gfx/glyph_text.h"

namespace {

class GlyphTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(TTF_Init(), 0);
        font = TTF_OpenFont(GLISSADE_FONT_FILE, 12);
        ASSERT_NE(font, nullptr);
        std::string error;
        ASSERT_TRUE(makeGlyphAtlas(GLISSADE_FONT_FILE, 12, made, error)) << error;
    }
    static void TearDownTestSuite()
    {
        if (font)
            TTF_CloseFont(font);
        TTF_Quit();
    }

    // What differs between the library's rendering of text and the atlas's, or "" for nothing.
    static std::string difference(const std::string& text) { return difference(font, made.view(), text); }

    static std::string difference(TTF_Font* font, const GlyphAtlas& atlas, const std::string& text)
    {
        const GlyphMask mask = renderSolidText(atlas, text.c_str());
        SDL_Surface* rendering = TTF_RenderText_Solid(font, text.c_str(), SDL_Color{0, 0, 0, 0});
        if (!rendering)
            return mask.empty() ? "" : "the library renders nothing, the atlas " + std::to_string(mask.width) + " wide";
        std::string found;
        if (rendering->w != mask.width || rendering->h != mask.height) {
            found = "library " + std::to_string(rendering->w) + "x" + std::to_string(rendering->h) + ", atlas " +
                    std::to_string(mask.width) + "x" + std::to_string(mask.height);
        } else {
            int wrong = 0;
            for (int y = 0; y < mask.height; ++y) {
                const auto* row = static_cast<const Uint8*>(rendering->pixels) + y * rendering->pitch;
                for (int x = 0; x < mask.width; ++x)
                    wrong += (row[x] != 0) != mask.at(x, y);
            }
            if (wrong)
                found = std::to_string(wrong) + " pixels differ";
        }
        SDL_FreeSurface(rendering);
        return found;
    }

    static TTF_Font* font;
    static MadeGlyphAtlas made;
};

TTF_Font* GlyphTextTest::font = nullptr;
MadeGlyphAtlas GlyphTextTest::made;

TEST_F(GlyphTextTest, EveryPairOfCharactersMatchesTheLibrary)
{
    // Pairs hold every glyph alone at the start and after another, and every kerning pair.
    int checked = 0;
    for (int first = 1; first < 256; ++first) {
        EXPECT_EQ(difference(std::string(1, static_cast<char>(first))), "") << "character " << first;
        for (int second = 1; second < 256; ++second) {
            const std::string text{static_cast<char>(first), static_cast<char>(second)};
            const std::string found = difference(text);
            EXPECT_EQ(found, "") << "characters " << first << ", " << second;
            checked += found.empty() ? 0 : 1;
            if (checked > 20)
                FAIL() << "giving up after 20 pairs that differ";
        }
    }
}

TEST_F(GlyphTextTest, TextTheGameWritesMatchesTheLibrary)
{
    const char* const texts[] = {
        "0", "7", "42", "999", "1000",          // read-outs and the completed count
        "tutorial", "summit", "slopes",         // pack names
        "The Crest", "Sixteen chars!!!",         // level titles, one as long as a title gets
        "jjjj", "Wavy ,;: yj",                   // glyphs reaching left of their pen and below the line
        "\xc0 la fa\xe7on \xb5\xff\xa0",         // Latin-1 bytes past 127
        "     ",                                  // spaces only: a box with no ink
        "AVAWAT Yo To LT",                       // kerning pairs in a row
    };
    for (const char* text : texts)
        EXPECT_EQ(difference(text), "") << '"' << text << '"';
}

// The controls card sets its text at the largest size that fits, measuring it first: at every
// size the browser carries, the measure, the line distance and the renderings are the library's.
TEST_F(GlyphTextTest, EverySizeOfTheControlsCardMatchesTheLibrary)
{
    const char* const texts[] = {"Controls", "Arrow keys, W, A, S, D", "Space, Left Ctrl",
                                 "Undo the last push", "Page Up, Page Down", "Press F1 or H to close",
                                 "Escape, Tab", "jjjj", "AVAWAT Yo", ""};
    for (int points = 7; points <= 12; ++points) {
        TTF_Font* sized = TTF_OpenFont(GLISSADE_FONT_FILE, points);
        ASSERT_NE(sized, nullptr) << points << " points";
        MadeGlyphAtlas sizedAtlas;
        std::string error;
        ASSERT_TRUE(makeGlyphAtlas(GLISSADE_FONT_FILE, points, sizedAtlas, error)) << error;
        const GlyphAtlas atlas = sizedAtlas.view();
        EXPECT_EQ(atlas.lineSkip, TTF_FontLineSkip(sized)) << points << " points";
        for (const char* text : texts) {
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeText(sized, text, &w, &h), 0);
            EXPECT_EQ(solidTextWidth(atlas, text), w) << points << " points, \"" << text << '"';
            if (*text) {
                EXPECT_EQ(difference(sized, atlas, text), "") << points << " points, \"" << text << '"';
            }
        }
        TTF_CloseFont(sized);
    }
}

TEST_F(GlyphTextTest, EmptyTextHasNoRendering)
{
    EXPECT_TRUE(renderSolidText(made.view(), "").empty());
}

}  // namespace
