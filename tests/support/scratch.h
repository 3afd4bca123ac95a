// Test files in a scratch folder: each test runs in a new temporary working directory,
// with helpers to write packs, records and other files there (no SDL, no game state).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/board.h"

// Writes a file of the given bytes (or text), making its folder first.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// A level record: a title and its cells (see board_rows.h for drawing them as rows).
std::string levelRecord(const std::string& title, const Layer& cells);
std::string levelRecord(const std::string& title, const std::vector<std::string>& rows);

// Writes ./kubrill/NAME.lpk from level records.
void writePack(const std::string& name, const std::vector<std::string>& records);
// The bytes of a records file holding these entries, little-endian.
std::string recordBytes(const std::vector<uint16_t>& entries);

// Each test runs in its own new temporary directory, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string directory;

private:
    std::string previousDirectory;
};
