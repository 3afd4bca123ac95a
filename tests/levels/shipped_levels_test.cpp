// The level packs we ship: every level sound, its stored solution replaying in exactly its par,
// the run directory holding what the committed sources compile to (packs and pars), and every level its own puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/rule.h"
#include "data/pars.h"
#include "levels/pack_check.h"
#include "levels/pack_text.h"
#include "levels/solver.h"
#include "levels/variants.h"
#include "support/board_rows.h"

namespace {

const std::string LevelsDir = GLISSADE_LEVELS_DIR;
const std::string RunDir = GLISSADE_RUN_DIR;

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pack names of levels/packs.order, one a line, in the order the menus offer them.
std::vector<std::string> shippedPackNames()
{
    std::vector<std::string> names;
    std::istringstream lines(readBytes(LevelsDir + "/packs.order"));
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

struct ShippedPack {
    std::string name;
    LevelPack pack;
};

// Every shipped pack, read once; a pack that does not read cleanly fails the test that asked.
const std::vector<ShippedPack>& shippedPacks()
{
    static const std::vector<ShippedPack> packs = [] {
        std::vector<ShippedPack> loaded;
        for (const std::string& name : shippedPackNames()) {
            LoadedPack result = loadPack(LevelsDir + "/" + name + ".txt");
            for (const FormatError& error : result.errors)
                ADD_FAILURE() << describeError(error);
            loaded.push_back({name, std::move(result.pack)});
        }
        return loaded;
    }();
    return packs;
}

std::string levelName(const ShippedPack& pack, size_t index)
{
    return pack.name + " level " + std::to_string(index + 1) + " \"" + pack.pack.levels[index].title + "\"";
}

}  // namespace

TEST(ShippedLevelsTest, OrderFileNamesEveryPackSourceOnce)
{
    const std::vector<std::string> names = shippedPackNames();
    ASSERT_FALSE(names.empty());
    std::set<std::string> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), names.size()) << "a pack is named twice in levels/packs.order";

    std::set<std::string> sources;
    for (const auto& entry : std::filesystem::directory_iterator(LevelsDir))
        if (entry.path().extension() == ".txt")
            sources.insert(entry.path().stem().string());
    EXPECT_EQ(sources, listed) << "every levels/*.txt is shipped, and every shipped pack has its source";
    for (const std::string& name : names)
        EXPECT_TRUE(name.size() <= 8) << name << ": the game reads 8 characters of a pack name";
}

TEST(ShippedLevelsTest, EveryLevelHasTitleParAndSolutionAndPassesTheChecks)
{
    for (const ShippedPack& shipped : shippedPacks()) {
        EXPECT_FALSE(shipped.pack.levels.empty()) << shipped.name;
        for (size_t i = 0; i < shipped.pack.levels.size(); ++i) {
            const PackLevel& level = shipped.pack.levels[i];
            const std::string name = levelName(shipped, i);
            EXPECT_FALSE(level.title.empty()) << name;
            EXPECT_TRUE(level.par.has_value()) << name << " has no Par:";
            EXPECT_TRUE(level.solution.has_value()) << name << " has no Solution:";
            for (const std::string& fault : structureFaults(level))
                ADD_FAILURE() << name << ": " << fault;
            for (const std::string& fault : solutionFaults(level))
                ADD_FAILURE() << name << ": " << fault;
        }
    }
}

// The replay is done here with the game's rule alone, so a fault in the level tools' own replay
// cannot hide a solution that the game would not accept.
TEST(ShippedLevelsTest, StoredSolutionSolvesTheLevelInExactlyParTurns)
{
    for (const ShippedPack& shipped : shippedPacks()) {
        for (size_t i = 0; i < shipped.pack.levels.size(); ++i) {
            const PackLevel& level = shipped.pack.levels[i];
            const std::string name = levelName(shipped, i);
            if (!level.par || !level.solution)
                continue;  // reported by the test above
            Board board;
            board.groundLayer = level.cells;
            splitLayers(board);
            int turns = 0;
            bool replayed = true;
            for (size_t n = 0; n < level.solution->size() && replayed; ++n) {
                const PushMove& move = (*level.solution)[n];
                const int cell = cellIndex(move.column, move.row);
                const PushOutcome outcome = resolvePush(board, move.column, move.row, move.dir);
                if (!isBlockCode(board.blockLayer[cell]) || outcome.turns == 0) {
                    ADD_FAILURE() << name << ": push " << n + 1 << " moves no block";
                    replayed = false;
                    break;
                }
                EXPECT_FALSE(isSolvedBoard(board)) << name << ": solved before push " << n + 1
                                                   << ", where the game would already end the level";
                applyPush(board, cell, outcome.finalCell);
                turns += outcome.turns;
            }
            if (!replayed)
                continue;
            EXPECT_TRUE(isSolvedBoard(board)) << name << ": the stored solution leaves it unsolved";
            EXPECT_EQ(turns, *level.par) << name;
        }
    }
}

TEST(ShippedLevelsTest, RunDirectoryHoldsTheCompiledSourcesAndThePackList)
{
    std::string expectedList;
    for (const ShippedPack& shipped : shippedPacks()) {
        const std::vector<uint8_t> compiled = compilePack(shipped.pack);
        const std::string installed = readBytes(RunDir + "/kubrill/" + shipped.name + ".lpk");
        EXPECT_EQ(installed.size(), compiled.size()) << shipped.name;
        EXPECT_TRUE(installed == std::string(compiled.begin(), compiled.end()))
            << "kubrill/" << shipped.name << ".lpk differs from levels/" << shipped.name << ".txt compiled";
        // Beside it, the par of every level as the game reads it: the shipped pars are all proven.
        ParTable pars;
        for (const PackLevel& level : shipped.pack.levels)
            pars.push_back(static_cast<uint16_t>(level.par.value_or(0)));
        const int32_t levelCount = static_cast<int32_t>(shipped.pack.levels.size());
        EXPECT_EQ(readParsFile(RunDir + "/kubrill/" + shipped.name + ".par", levelCount), pars)
            << "kubrill/" << shipped.name << ".par";
        expectedList += shipped.name + "\n";
    }
    EXPECT_EQ(readBytes(RunDir + "/kubrill/packs.list"), expectedList);
}

// Every level its own puzzle: no level can be laid on another, turned, mirrored or recoloured, so
// that only a few cells differ. lessons alone may pair levels on purpose, and says so in the text.
TEST(ShippedLevelsTest, NoTwoLevelsAreVariantsButTheTeachingPairsLessonsDeclares)
{
    std::vector<LevelPack> packs;
    for (const ShippedPack& shipped : shippedPacks())
        packs.push_back(shipped.pack);
    for (const PackVariantPair& pair : packVariantPairs(packs)) {
        const ShippedPack& first = shippedPacks()[pair.first.pack];
        const ShippedPack& second = shippedPacks()[pair.second.pack];
        EXPECT_TRUE(pair.declared && first.name == "lessons")
            << levelName(first, pair.first.level) << " and " << levelName(second, pair.second.level)
            << " are variants: " << pair.differingCells << " cells differ";
    }
    for (const ShippedPack& shipped : shippedPacks()) {
        for (const std::string& fault : variantDeclarationFaults(shipped.pack))
            ADD_FAILURE() << shipped.name << " " << fault;
        if (shipped.name == "lessons")
            continue;
        for (size_t i = 0; i < shipped.pack.levels.size(); ++i) {
            EXPECT_TRUE(shipped.pack.levels[i].variantOf.empty())
                << levelName(shipped, i) << " declares a variant; only lessons pairs levels on purpose";
        }
    }
}

// A solution that pushes the same block the same way from the same cell again and again is a
// circuit to walk round, not a puzzle: at least half the pushes of every stored solution differ.
TEST(ShippedLevelsTest, EveryLevelHasAVarietyOfAtLeastOneHalf)
{
    for (const ShippedPack& shipped : shippedPacks())
        for (size_t i = 0; i < shipped.pack.levels.size(); ++i) {
            const PackLevel& level = shipped.pack.levels[i];
            if (!level.solution)
                continue;  // reported by the test of titles, pars and solutions
            EXPECT_GE(solutionVariety(*level.solution), DefaultMinVariety)
                << levelName(shipped, i) << ": variety " << formatVariety(solutionVariety(*level.solution));
        }
}

// A par above the optimum would let players beat it; one below cannot be reached. The solver
// settles every shipped level well within its default limits.
TEST(ShippedLevelsTest, StoredParIsTheLeastTurnCount)
{
    for (const ShippedPack& shipped : shippedPacks()) {
        for (size_t i = 0; i < shipped.pack.levels.size(); ++i) {
            const PackLevel& level = shipped.pack.levels[i];
            if (!level.par)
                continue;  // reported by the test above
            const SolveResult result = solveLevel(level.cells);
            ASSERT_EQ(result.status, SolveStatus::Solved) << levelName(shipped, i);
            EXPECT_EQ(result.par, *level.par) << levelName(shipped, i);
        }
    }
}
