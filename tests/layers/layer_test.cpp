// The layers of the code call only downward: every #include of a project header names a
// layer that the including folder may use, and the layers below the engine include no SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

struct LayerRule {
    const char* folder;                 // relative to the project root
    std::set<std::string> mayInclude;   // layer folders under src/ whose headers it may include
    bool mayUseSdl;
};

// Each layer depends only on those below it: core < data < levels, and the engine
// (input and gfx below game) on core and data. Tools stand on top of what they use.
const std::vector<LayerRule> LayerRules = {
    {"src/core", {"core"}, false},
    {"src/data", {"core", "data"}, false},
    {"src/levels", {"core", "data", "levels"}, false},
    {"src/input", {"core", "input"}, true},
    {"src/gfx", {"core", "gfx", "input"}, true},
    {"src/game", {"core", "data", "gfx", "input", "game"}, true},
    {"tools/levels", {"core", "data", "levels"}, false},
    {"tools/artwork", {"core", "gfx"}, true},
    {"tools/glyphs", {"gfx"}, true},
};

const std::set<std::string> LayerFolders = {"core", "data", "levels", "input", "gfx", "game"};

// "path:line: what" for every include that points the wrong way.
std::vector<std::string> layerViolations(const fs::path& root)
{
    static const std::regex projectInclude(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")");
    static const std::regex sdlInclude(R"(^\s*#\s*include\s*<SDL[^>]*>)");
    std::vector<std::string> violations;
    for (const LayerRule& rule : LayerRules) {
        const fs::path folder = root / rule.folder;
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string where =
                    fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + ": ";
                std::smatch match;
                if (std::regex_search(line, match, projectInclude) && LayerFolders.count(match[1]) &&
                    !rule.mayInclude.count(match[1]))
                    violations.push_back(where + "includes " + match[1].str() + "/, a layer " + rule.folder +
                                         " may not use");
                if (!rule.mayUseSdl && std::regex_search(line, sdlInclude))
                    violations.push_back(where + "includes SDL, which " + std::string(rule.folder) +
                                         " must not use");
            }
        }
    }
    return violations;
}

TEST(Layers, EveryIncludePointsDownward)
{
    const std::vector<std::string> violations = layerViolations(GLISSADE_SOURCE_DIR);
    std::string listed;
    for (const std::string& violation : violations)
        listed += violation + "\n";
    EXPECT_TRUE(violations.empty()) << listed;
}

class LayerCheck : public TempDirTest {};

TEST_F(LayerCheck, FindsAnUpwardIncludeAndSdlBelowTheEngine)
{
    writeFile("src/data/records.cpp", "#include \"data/records.h\"\n#include \"core/board.h\"\n");
    writeFile("src/gfx/board_screen.cpp", "#include \"gfx/layout.h\"\n#include \"input/controls.h\"\n");
    EXPECT_TRUE(layerViolations(".").empty()) << "downward includes are allowed";

    writeFile("src/data/packs.cpp", "#include <cstdio>\n  #include \"game/game_state.h\"\n");
    writeFile("src/core/rule.cpp", "#include <SDL.h>\n");
    writeFile("src/gfx/images.cpp", "#include \"game/game_state.h\"\n");
    writeFile("tools/levels/main.cpp", "#include \"gfx/layout.h\"\n");
    const std::vector<std::string> expected = {
        "src/core/rule.cpp:1: includes SDL, which src/core must not use",
        "src/data/packs.cpp:2: includes game/, a layer src/data may not use",
        "src/gfx/images.cpp:1: includes game/, a layer src/gfx may not use",
        "tools/levels/main.cpp:1: includes gfx/, a layer tools/levels may not use",
    };
    std::vector<std::string> found = layerViolations(".");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
