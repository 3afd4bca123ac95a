// The variant rule: one level laid on another by shift, turn, mirror and renaming of colours; and the
// variety of a solution.
#include "levels/variants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "core/rule.h"

namespace {

// A non-floor cell of a level (stone, block, ball, arrow): where it is and what it holds.
struct Piece {
    int column = 0;
    int row = 0;
    uint8_t code = Empty;
};

// A level's non-floor cells under each of the eight turns and mirrors, with their bounding boxes.
struct Images {
    std::array<std::vector<Piece>, 8> pieces;
    std::array<int, 8> left{}, right{}, top{}, bottom{};
};

Images imagesOf(const Layer& cells)
{
    Images images;
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
        const Layer image = transformed(cells, symmetry);
        int left = BoardSize, right = -1, top = BoardSize, bottom = -1;
        for (int cell = 0; cell < CellCount; ++cell) {
            if (image[cell] == Empty)
                continue;
            const int c = cellColumn(cell), r = cellRow(cell);
            images.pieces[static_cast<size_t>(symmetry)].push_back(Piece{c, r, image[cell]});
            left = std::min(left, c);
            right = std::max(right, c);
            top = std::min(top, r);
            bottom = std::max(bottom, r);
        }
        images.left[static_cast<size_t>(symmetry)] = left;
        images.right[static_cast<size_t>(symmetry)] = right;
        images.top[static_cast<size_t>(symmetry)] = top;
        images.bottom[static_cast<size_t>(symmetry)] = bottom;
    }
    return images;
}

// A coloured piece's kind (1 block, 2 ball) and colour (0 to 3); kind 0 for everything else, which
// keeps its code under a renaming of the colours.
int colourKind(uint8_t code) { return isBlockCode(code) ? 1 : isTargetCode(code) ? 2 : 0; }
int colourOf(uint8_t code) { return isBlockCode(code) ? code - RedBlock : code - RedTarget; }

// The 24 ways to rename four colours.
const std::vector<std::array<int, 4>>& colourRenamings()
{
    static const std::vector<std::array<int, 4>> renamings = [] {
        std::vector<std::array<int, 4>> all;
        std::array<int, 4> order{0, 1, 2, 3};
        do
            all.push_back(order);
        while (std::next_permutation(order.begin(), order.end()));
        return all;
    }();
    return renamings;
}

// The cells in which the pieces, shifted by (dx, dy), differ from level `b` under the best renaming
// of the colours; anything above `limit` is given as limit + 1.
int differingCells(const std::vector<Piece>& pieces, int dx, int dy, const Layer& b, int bPieces, int limit)
{
    int differ = 0, overlap = 0, coloured = 0;
    int agree[4][4] = {};
    for (const Piece& piece : pieces) {
        const int c = piece.column + dx, r = piece.row + dy;
        const uint8_t there = c >= 0 && c < BoardSize && r >= 0 && r < BoardSize ? b[cellIndex(c, r)] : uint8_t{Empty};
        if (there != Empty) {
            ++overlap;
            const int kind = colourKind(piece.code);
            if (kind != 0 && kind == colourKind(there)) {
                // A match or not depending on the renaming, settled below.
                ++agree[colourOf(piece.code)][colourOf(there)];
                ++coloured;
                continue;
            }
        }
        if (there != piece.code && ++differ > limit)
            return limit + 1;
    }
    // The pieces of b that no piece of a lies on.
    differ += bPieces - overlap;
    if (differ > limit)
        return limit + 1;
    int best = 0;
    for (const std::array<int, 4>& renaming : colourRenamings()) {
        int kept = 0;
        for (int colour = 0; colour < 4; ++colour)
            kept += agree[colour][renaming[static_cast<size_t>(colour)]];
        best = std::max(best, kept);
    }
    differ += coloured - best;
    return differ > limit ? limit + 1 : differ;
}

// The count and bounding box of a level's non-floor cells, as it stands.
struct Outline {
    int pieces = 0;
    int left = BoardSize, right = -1, top = BoardSize, bottom = -1;
};

Outline outlineOf(const Layer& cells)
{
    Outline outline;
    for (int cell = 0; cell < CellCount; ++cell)
        if (cells[cell] != Empty) {
            ++outline.pieces;
            outline.left = std::min(outline.left, cellColumn(cell));
            outline.right = std::max(outline.right, cellColumn(cell));
            outline.top = std::min(outline.top, cellRow(cell));
            outline.bottom = std::max(outline.bottom, cellRow(cell));
        }
    return outline;
}

int distanceBetween(const Images& a, const Layer& b, const Outline& bOutline)
{
    const int aPieces = static_cast<int>(a.pieces[0].size());
    const int bPieces = bOutline.pieces;
    // At most 12 cells, and no more than a fifth of the larger level's non-floor cells.
    const int limit = std::min(VariantMostCells, std::max(aPieces, bPieces) / 5);
    if (std::abs(aPieces - bPieces) > limit)
        return -1;
    int best = limit + 1;
    for (size_t symmetry = 0; symmetry < 8; ++symmetry) {
        // Shifts that leave the two bounding boxes apart differ in every cell; they are not tried.
        for (int dy = bOutline.top - a.bottom[symmetry]; dy <= bOutline.bottom - a.top[symmetry]; ++dy)
            for (int dx = bOutline.left - a.right[symmetry]; dx <= bOutline.right - a.left[symmetry]; ++dx)
                best = std::min(best, differingCells(a.pieces[symmetry], dx, dy, b, bPieces, std::min(limit, best)));
    }
    return best > limit ? -1 : best;
}

}  // namespace

Layer transformed(const Layer& cells, int symmetry)
{
    const int centre = BoardSize / 2;
    auto map = [symmetry](int& x, int& y) {
        if (symmetry >= 4)
            x = -x;
        for (int turn = 0; turn < symmetry % 4; ++turn) {
            const int oldX = x;
            x = -y;  // a quarter turn clockwise on a board whose rows run downwards
            y = oldX;
        }
    };
    Layer out{};
    for (int cell = 0; cell < CellCount; ++cell) {
        int x = cellColumn(cell) - centre, y = cellRow(cell) - centre;
        map(x, y);
        uint8_t code = cells[cell];
        if (isArrowCode(code)) {
            const Direction d = arrowDirection(code);
            int dx = columnStep(d), dy = rowStep(d);
            map(dx, dy);
            code = dx > 0 ? ArrowRight : dx < 0 ? ArrowLeft : dy > 0 ? ArrowDown : ArrowUp;
        }
        out[cellIndex(x + centre, y + centre)] = code;
    }
    return out;
}

int variantDistance(const Layer& a, const Layer& b)
{
    return distanceBetween(imagesOf(a), b, outlineOf(b));
}

bool isVariantOfAny(const Layer& level, const std::vector<Layer>& others)
{
    const Images images = imagesOf(level);
    return std::any_of(others.begin(), others.end(),
                       [&](const Layer& other) { return distanceBetween(images, other, outlineOf(other)) >= 0; });
}

bool areVariants(const Layer& a, const Layer& b) { return variantDistance(a, b) >= 0; }

std::vector<VariantPair> findVariantPairs(const std::vector<Layer>& levels)
{
    std::vector<Images> images;
    std::vector<Outline> outlines;
    for (const Layer& level : levels) {
        images.push_back(imagesOf(level));
        outlines.push_back(outlineOf(level));
    }
    std::vector<VariantPair> pairs;
    for (size_t first = 0; first < levels.size(); ++first)
        for (size_t second = first + 1; second < levels.size(); ++second) {
            const int distance = distanceBetween(images[first], levels[second], outlines[second]);
            if (distance >= 0)
                pairs.push_back(VariantPair{first, second, distance});
        }
    return pairs;
}

double solutionVariety(const std::vector<PushMove>& moves)
{
    if (moves.empty())
        return 0;
    std::set<std::tuple<int, int, int>> different;
    for (const PushMove& move : moves)
        different.insert({move.column, move.row, static_cast<int>(move.dir)});
    return static_cast<double>(different.size()) / static_cast<double>(moves.size());
}

std::string formatVariety(double variety)
{
    char text[16];
    // The small allowance keeps 0.57, held as 0.5699999..., from printing as 0.56.
    std::snprintf(text, sizeof text, "%.2f", std::floor(variety * 100 + 1e-9) / 100);
    return text;
}

namespace {

bool declares(const PackLevel& level, const std::string& title)
{
    return std::find(level.variantOf.begin(), level.variantOf.end(), title) != level.variantOf.end();
}

}  // namespace

std::vector<PackVariantPair> packVariantPairs(const std::vector<LevelPack>& packs)
{
    std::vector<Layer> levels;
    std::vector<LevelPlace> places;
    for (size_t p = 0; p < packs.size(); ++p)
        for (size_t n = 0; n < packs[p].levels.size(); ++n) {
            levels.push_back(packs[p].levels[n].cells);
            places.push_back(LevelPlace{p, n});
        }
    std::vector<PackVariantPair> pairs;
    for (const VariantPair& found : findVariantPairs(levels)) {
        PackVariantPair pair;
        pair.first = places[found.first];
        pair.second = places[found.second];
        pair.differingCells = found.differingCells;
        if (pair.first.pack == pair.second.pack) {
            const LevelPack& pack = packs[pair.first.pack];
            const PackLevel& first = pack.levels[pair.first.level];
            const PackLevel& second = pack.levels[pair.second.level];
            pair.declared = declares(first, second.title) || declares(second, first.title);
        }
        pairs.push_back(pair);
    }
    return pairs;
}

std::vector<std::string> variantDeclarationFaults(const LevelPack& pack)
{
    std::vector<std::string> faults;
    for (size_t n = 0; n < pack.levels.size(); ++n) {
        const PackLevel& level = pack.levels[n];
        for (const std::string& title : level.variantOf) {
            const std::string where = "level " + std::to_string(n + 1) + ": Variant: " + latin1ToUtf8(title);
            const auto named = std::find_if(pack.levels.begin(), pack.levels.end(), [&](const PackLevel& other) {
                return other.title == title && &other != &level;
            });
            if (named == pack.levels.end())
                faults.push_back(where + " names no other level of the pack");
            else if (!areVariants(level.cells, named->cells))
                faults.push_back(where + " names a level that is no variant of this one");
        }
    }
    return faults;
}
