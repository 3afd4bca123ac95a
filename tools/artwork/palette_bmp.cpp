// Palette reduction (exact or median cut) and the BMP encoder of the artwork generator.
#include "palette_bmp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>

namespace {

// The colour as 0xRRGGBB, so {255, 214, 90} gives 0xffd65a. It serves as map key and as a fixed
// order between colours.
uint32_t packed(Rgb c)
{
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

struct Counted {
    Rgb colour;
    uint64_t count;
};

uint8_t component(Rgb c, int axis)
{
    return axis == 0 ? c.r : axis == 1 ? c.g : c.b;
}

// A box of the median cut: a run of the colour list.
struct Box {
    // Half open: begin belongs to the box, end does not. The boxes together cover the list without
    // overlapping.
    size_t begin, end;
};

// The widest channel of a box and its spread; weighted so green, to which the eye is most
// sensitive, is split first on a tie of spreads.
std::pair<int, int> widestAxis(const std::vector<Counted>& colours, Box box)
{
    // Starting at -1 lets red win even when every spread is 0. Equal spreads of 30 weigh 90, 120
    // and 60, so green is chosen.
    int bestAxis = 0, bestSpread = -1;
    static const int weight[3] = {3, 4, 2};
    for (int axis = 0; axis < 3; ++axis) {
        int low = 255, high = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            low = std::min<int>(low, component(colours[i].colour, axis));
            high = std::max<int>(high, component(colours[i].colour, axis));
        }
        int spread = (high - low) * weight[axis];
        if (spread > bestSpread) {
            bestSpread = spread;
            bestAxis = axis;
        }
    }
    return {bestAxis, bestSpread};
}

// Weighted by pixel count and rounded to nearest by adding half the total: 10 three times and 13
// once give (43 + 2) / 4 = 11. The box must stand for at least one pixel, or this divides by zero.
Rgb meanColour(const std::vector<Counted>& colours, Box box)
{
    uint64_t total = 0, r = 0, g = 0, b = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        const Counted& c = colours[i];
        total += c.count;
        r += c.colour.r * c.count;
        g += c.colour.g * c.count;
        b += c.colour.b * c.count;
    }
    return Rgb{static_cast<uint8_t>((r + total / 2) / total), static_cast<uint8_t>((g + total / 2) / total),
               static_cast<uint8_t>((b + total / 2) / total)};
}

// Takes the list by value because it reorders it. It may return fewer colours than wanted, once
// each box is down to a single colour.
std::vector<Rgb> medianCut(std::vector<Counted> colours, size_t wanted)
{
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < wanted) {
        // Split the box whose spread weighs most, counting how many pixels it stands for, so
        // that broad areas (gradients, large faces) get enough shades; the first box wins a tie.
        int chosen = -1, chosenAxis = 0;
        double chosenScore = 0.0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            auto [axis, spread] = widestAxis(colours, boxes[i]);
            uint64_t pixels = 0;
            for (size_t k = boxes[i].begin; k < boxes[i].end; ++k)
                pixels += colours[k].count;
            // The square root keeps sheer area from deciding alone: spread 40 over 10000 pixels
            // scores 4000, spread 100 over 400 pixels 2000.
            double score = spread * std::sqrt(static_cast<double>(pixels));
            if (chosen < 0 || score > chosenScore) {
                chosen = static_cast<int>(i);
                chosenAxis = axis;
                chosenScore = score;
            }
        }
        if (chosen < 0)
            break;
        Box box = boxes[chosen];
        // Sorts this box's run only, leaving the other boxes valid. Equal components fall back to
        // the packed colour, since std::sort promises no order for ties and the output must not
        // vary.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end, [&](const Counted& a, const Counted& b) {
            uint8_t ca = component(a.colour, chosenAxis), cb = component(b.colour, chosenAxis);
            return ca != cb ? ca < cb : packed(a.colour) < packed(b.colour);
        });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        uint64_t running = 0;
        // Cuts where half the pixels are reached, not half the colours. Stopping before the last
        // colour keeps both parts non-empty: counts 1, 1, 6 split into {1, 1} and {6}.
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[chosen] = Box{box.begin, split};
        boxes.push_back(Box{split, box.end});
    }
    std::vector<Rgb> palette;
    for (Box box : boxes)
        palette.push_back(meanColour(colours, box));
    return palette;
}

int distance(Rgb a, Rgb b)
{
    // The components are promoted to int, so differences may be negative. The weights are those of
    // widestAxis(), and the largest result, 9 * 255 * 255, fits an int.
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Shifting gives the same bytes on any host: 1078 in four bytes is 36 04 00 00 in hexadecimal.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

IndexedImage reduceToPalette(const Canvas& canvas)
{
    // An ordered map, so the colours come out in packed order whatever their place in the picture.
    std::map<uint32_t, uint64_t> histogram;
    for (Rgb c : canvas.pixels)
        ++histogram[packed(c)];
    std::vector<Counted> colours;
    for (auto [key, count] : histogram)
        colours.push_back(Counted{Rgb{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)}, count});

    std::vector<Rgb> chosen;
    if (colours.size() <= 256) {
        for (const Counted& c : colours)
            chosen.push_back(c.colour);
    } else {
        // Requested colours that really occur, each once and in the order requested, kept out of
        // the median cut so that it cannot average them away.
        std::vector<uint32_t> exact;
        for (Rgb c : canvas.exactColours)
            if (histogram.count(packed(c)) && std::find(exact.begin(), exact.end(), packed(c)) == exact.end())
                exact.push_back(packed(c));
        std::vector<Counted> others;
        for (const Counted& c : colours)
            if (std::find(exact.begin(), exact.end(), packed(c.colour)) == exact.end())
                others.push_back(c);
        // The cap of 255 leaves the median cut at least one entry. With 40 exact colours it gets
        // 216; with 300 it gets 1, and the first 255 exact ones fill the rest.
        chosen = medianCut(others, 256 - std::min<size_t>(exact.size(), 255));
        for (size_t i = 0; i < exact.size() && chosen.size() < 256; ++i)
            chosen.push_back(Rgb{uint8_t(exact[i] >> 16), uint8_t(exact[i] >> 8), uint8_t(exact[i])});
        std::sort(chosen.begin(), chosen.end(), [](Rgb a, Rgb b) { return packed(a) < packed(b); });
    }

    IndexedImage image;
    image.w = canvas.w;
    image.h = canvas.h;
    // The palette array has 256 places, so chosen must never be longer; entries past its end keep
    // their initial value.
    std::copy(chosen.begin(), chosen.end(), image.palette.begin());
    std::map<uint32_t, uint8_t> nearest;
    // Searches once per distinct colour instead of once per pixel. A colour that is in the palette
    // has distance 0 and maps to itself; on a tie the lowest index wins.
    for (const Counted& c : colours) {
        int best = 0;
        for (size_t i = 1; i < chosen.size(); ++i)
            if (distance(c.colour, chosen[i]) < distance(c.colour, chosen[best]))
                best = static_cast<int>(i);
        nearest[packed(c.colour)] = static_cast<uint8_t>(best);
    }
    image.indices.reserve(canvas.pixels.size());
    for (Rgb c : canvas.pixels)
        image.indices.push_back(nearest[packed(c)]);
    return image;
}

std::vector<uint8_t> encodeBmp(const IndexedImage& image)
{
    // Rounds up to a multiple of 4: a width of 5 gives 8, and 8 stays 8.
    const uint32_t rowLength = (static_cast<uint32_t>(image.w) + 3) / 4 * 4;
    const uint32_t dataOffset = 14 + 40 + 256 * 4;
    const uint32_t dataLength = rowLength * static_cast<uint32_t>(image.h);
    std::vector<uint8_t> out;
    out.reserve(dataOffset + dataLength);
    // File header.
    out.push_back('B');
    out.push_back('M');
    putLittleEndian(out, dataOffset + dataLength, 4);
    putLittleEndian(out, 0, 4);  // two reserved words
    putLittleEndian(out, dataOffset, 4);
    // Information header: a positive height means the rows are stored bottom-up.
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<uint32_t>(image.w), 4);
    putLittleEndian(out, static_cast<uint32_t>(image.h), 4);
    putLittleEndian(out, 1, 2);  // planes
    putLittleEndian(out, 8, 2);  // bits per pixel
    putLittleEndian(out, 0, 4);  // no compression
    putLittleEndian(out, dataLength, 4);
    putLittleEndian(out, 2835, 4);  // 72 dots per inch, both ways
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 256, 4);  // colours in the palette
    putLittleEndian(out, 0, 4);    // all of them important
    // BMP stores palette entries as blue, green, red and a reserved zero byte.
    for (Rgb c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // The indices run from the top, so the last row is written first.
    for (int y = image.h - 1; y >= 0; --y) {
        auto row = image.indices.begin() + static_cast<ptrdiff_t>(y) * image.w;
        out.insert(out.end(), row, row + image.w);
        out.resize(out.size() + (rowLength - image.w), 0);
    }
    return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() comes first in the expression so that the file is closed even after a short write;
    // it can also be the first to report a failed write of buffered bytes.
    return std::fclose(file) == 0 && whole;
}
