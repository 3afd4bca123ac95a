// The generator's PNG encoder: its checksums against published check values, the stored
// blocks of its zlib stream, and whole files read back by an independent decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "canvas.h"
#include "palette_bmp.h"
#include "png_writer.h"

namespace {

// Tests the PNG encoder in three stages: the two checksums alone, then the zlib stream taken apart
// block by block, then whole files decoded by ImageMagick and compared pixel by pixel. The stream
// test measures the stream's trailer against adler32Of, so its last check means little while the
// checksum test fails. The whole-file test sends a canvas through reduceToPalette and encodePng,
// and is skipped where convert cannot be found.
std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Needs at + 3 to be a valid index. The shifted bytes are widened first, because a plain byte is
// promoted to signed int, which 0x80 << 24 would overflow. The bytes 00 62 00 62 give 0x00620062.
uint32_t bigEndianAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

TEST(PngWriter, ChecksumsMatchTheirPublishedCheckValues)
{
    struct Case {
        std::string text;
        uint32_t crc, adler;
    };
    // Adler-32 can be followed by hand for "a": the low half is 1 + 97 = 98 = 0x62, and the high
    // half, the running sum of the low halves, is 98 too. Empty input leaves the starting value 1.
    const Case cases[] = {
        {"", 0x00000000u, 0x00000001u},
        {"a", 0xe8b7be43u, 0x00620062u},
        {"123456789", 0xcbf43926u, 0x091e01deu},
        {"Wikipedia", 0xadaac02eu, 0x11e60398u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = bytesOf(c.text);
        EXPECT_EQ(crc32Of(data.data(), data.size()), c.crc) << '"' << c.text << '"';
        EXPECT_EQ(adler32Of(data), c.adler) << '"' << c.text << '"';
    }
}

TEST(PngWriter, ZlibStreamSplitsDataIntoStoredBlocksOfAtMost65535Bytes)
{
    // Lengths at and around a block's limit: an empty stream still needs one final block.
    for (size_t length : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{140000}}) {
        std::vector<uint8_t> data(length);
        // i * 7 alone would repeat every 256 bytes; i / 251 makes neighbouring stretches differ,
        // so misplaced bytes show up.
        for (size_t i = 0; i < length; ++i)
            data[i] = static_cast<uint8_t>(i * 7 + i / 251);
        std::vector<uint8_t> stream = storedZlibStream(data);
        ASSERT_GE(stream.size(), 2u + 5u + 4u);
        EXPECT_EQ((stream[0] * 256 + stream[1]) % 31, 0) << "header check";
        EXPECT_EQ(stream[0] & 0x0f, 8) << "not deflate";

        std::vector<uint8_t> unpacked;
        size_t at = 2, blocks = 0;
        bool final = false;
        while (!final) {
            // Stops before reading past the end. It also bounds the loop: at grows by at least 5
            // on each pass, so a stream without a final block fails here instead of looping on.
            ASSERT_LE(at + 5, stream.size());
            final = stream[at] & 1;
            EXPECT_EQ(stream[at] >> 1, 0) << "not a stored block";
            size_t size = stream[at + 1] | stream[at + 2] << 8;
            size_t complement = stream[at + 3] | stream[at + 4] << 8;
            EXPECT_EQ(size ^ complement, 0xffffu);
            ASSERT_LE(at + 5 + size, stream.size());
            unpacked.insert(unpacked.end(), stream.begin() + static_cast<ptrdiff_t>(at + 5),
                            stream.begin() + static_cast<ptrdiff_t>(at + 5 + size));
            at += 5 + size;
            ++blocks;
        }
        EXPECT_EQ(unpacked, data) << length << " bytes";
        // Division rounded up: 65535 bytes give 1 block, 65536 give 2 and 140000 give 3. Zero
        // bytes would give 0, hence the separate case.
        EXPECT_EQ(blocks, length == 0 ? 1 : (length + 65534) / 65535) << length << " bytes";
        ASSERT_EQ(stream.size(), at + 4) << "bytes after the checksum";
        EXPECT_EQ(bigEndianAt(stream, at), adler32Of(data));
    }
}

// Reads a PNG back with ImageMagick, which has its own decoder, as 8-bit RGB.
bool decodeWithImageMagick(const std::vector<uint8_t>& png, int w, int h, std::vector<uint8_t>& rgb)
{
    std::string path = testing::TempDir() + "glissade-png-writer-test.png";
    if (!writeBytes(path, png))
        return false;
    std::string command = "convert '" + path + "' -depth 8 rgb:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    // One byte more than the picture needs, so that surplus output makes the size differ from the
    // expected one instead of being cut to fit. A 1 x 1 picture expects 3 bytes and has room for
    // 4.
    rgb.assign(static_cast<size_t>(w) * h * 3 + 1, 0);
    size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
    // pclose waits for convert to end, so the file is removed only after its reader is done.
    int status = pclose(pipe);
    std::remove(path.c_str());
    rgb.resize(got);
    return status == 0;
}

TEST(PngWriter, AnIndependentDecoderReadsBackEveryPixel)
{
    if (std::system("command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // 300 x 230: the rows, each behind its filter byte, fill two stored blocks; an odd width
    // and colours close together catch a row or palette entry out of place.
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1, 1}, Size{7, 3}, Size{300, 230}}) {
        Canvas canvas = makeCanvas(size.w, size.h, Rgb{});
        Random random{0x1ce5eedu};
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                uint32_t r = nextRandom(random) % 12;
                // At most 12 x 3 = 36 different colours, far below the 256 a palette can hold, so
                // an exact match can be demanded.
                putPixel(canvas, x, y, Rgb{uint8_t(20 * r), uint8_t(255 - 3 * r), uint8_t(x % 3)});
            }
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(decodeWithImageMagick(encodePng(reduceToPalette(canvas)), size.w, size.h, rgb))
            << size.w << "x" << size.h << ": the decoder refused the file";
        ASSERT_EQ(rgb.size(), static_cast<size_t>(size.w) * size.h * 3) << size.w << "x" << size.h;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * size.w + x) * 3];
                // The extra parentheses keep the macro from splitting its arguments at the commas
                // inside the braces.
                ASSERT_EQ((Rgb{p[0], p[1], p[2]}), pixelOf(canvas, x, y)) << "pixel " << x << "," << y;
            }
    }
}

}  // namespace
