// The PNG encoder of the artwork generator: stored deflate blocks, CRC-32 and Adler-32 by hand.
#include "png_writer.h"

#include <algorithm>
#include <array>

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

std::array<uint32_t, 256> makeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// A chunk: its length, then its type and data, then the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32Of(out.data() + typeAt, out.size() - typeAt));
}

}  // namespace

uint32_t crc32Of(const uint8_t* data, size_t length, uint32_t crc)
{
    static const std::array<uint32_t, 256> table = makeCrcTable();
    crc = ~crc;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32Of(const std::vector<uint8_t>& data)
{
    constexpr uint32_t Modulus = 65521;
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % Modulus;
        b = (b + a) % Modulus;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> storedZlibStream(const std::vector<uint8_t>& data)
{
    constexpr size_t MostPerBlock = 65535;
    // CMF 0x78 (deflate, 32 KiB window) and FLG 0x01: no dictionary, fastest level, and
    // (0x78 * 256 + 0x01) a multiple of 31 as the header check asks.
    std::vector<uint8_t> out{0x78, 0x01};
    size_t done = 0;
    do {
        size_t length = std::min(MostPerBlock, data.size() - done);
        bool last = done + length == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, and BTYPE 00: stored
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<ptrdiff_t>(done),
                   data.begin() + static_cast<ptrdiff_t>(done + length));
        done += length;
    } while (done < data.size());
    putBigEndian(out, adler32Of(data));
    return out;
}

std::vector<uint8_t> encodePng(const IndexedImage& image)
{
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(image.w));
    putBigEndian(header, static_cast<uint32_t>(image.h));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // bit depth, palette colour, deflate, filters, no interlace
    putChunk(out, "IHDR", header);

    int used = 1;
    for (uint8_t index : image.indices)
        used = std::max(used, index + 1);
    std::vector<uint8_t> palette;
    for (int i = 0; i < used; ++i)
        palette.insert(palette.end(), {image.palette[i].r, image.palette[i].g, image.palette[i].b});
    putChunk(out, "PLTE", palette);

    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(image.w + 1) * image.h);
    for (int y = 0; y < image.h; ++y) {
        rows.push_back(0);  // filter type None
        auto row = image.indices.begin() + static_cast<ptrdiff_t>(y) * image.w;
        rows.insert(rows.end(), row, row + image.w);
    }
    putChunk(out, "IDAT", storedZlibStream(rows));
    putChunk(out, "IEND", {});
    return out;
}
