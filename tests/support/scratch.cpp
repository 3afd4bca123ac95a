// Scratch folders and the files tests put in them.
#include "support/scratch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/level_record.h"
#include "support/board_rows.h"

namespace fs = std::filesystem;

// Gives tests a folder of their own and builds the files they read there. The fixture makes a
// fresh folder the working directory, and writePack uses a relative path, so packs land in that
// folder only between SetUp and TearDown.
void writeFile(const std::string& path, const std::string& bytes)
{
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, and then there is no folder to create.
    if (!parent.empty())
        fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

std::string levelRecord(const std::string& title, const Layer& cells)
{
    const LevelRecordBytes record = makeLevelRecord(title, cells);
    return std::string(record.begin(), record.end());
}

std::string levelRecord(const std::string& title, const std::vector<std::string>& rows)
{
    return levelRecord(title, layerFromRows(rows));
}

void writePack(const std::string& name, const std::vector<std::string>& records)
{
    std::string bytes;
    for (const std::string& record : records)
        bytes += record;
    writeFile("kubrill/" + name + ".lpk", bytes);
}

std::string recordBytes(const std::vector<uint16_t>& entries)
{
    std::string bytes;
    for (uint16_t entry : entries) {
        // Low byte first: 999 is 0x03E7 and becomes E7 03.
        bytes.push_back(static_cast<char>(entry & 0xFF));
        bytes.push_back(static_cast<char>(entry >> 8));
    }
    return bytes;
}

void TempDirTest::SetUp()
{
    previousDirectory = fs::current_path().string();
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/glissade-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    fs::current_path(directory);
}

void TempDirTest::TearDown()
{
    // The working directory is restored first, so that the process does not stand in the folder
    // being removed.
    fs::current_path(previousDirectory);
    std::error_code ignored;
    fs::remove_all(directory, ignored);
}
