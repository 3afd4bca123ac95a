// The pack list: the names of the level packs in the order the menus offer them, and the
// paths of a pack's files under the data folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr const char* DataFolder = "./kubrill/";
constexpr const char* PackListPath = "./kubrill/packs.list";
// The pack list is read in pieces of at most this many characters, line feed included.
constexpr int PackListPieceLength = 31;
constexpr size_t PackNameLength = 8;

using PackList = std::vector<std::string>;

// Turns the text of a pack list file into pack names. Each piece of a line
// loses its line end ("\n", or "\r\n") before it is cut to 8 characters;
// a piece that is then empty gives no name.
PackList packNamesFromText(const std::string& text);

// The pack names of a pack list file; a file that does not open gives an empty list.
PackList readPackList(const std::string& path);

// A pack name may only name a file inside the data folder.
bool isSafePackName(const std::string& name);

// "./kubrill/" + name + ".lpk" and ".scd".
std::string packFilePath(const std::string& name);
std::string recordsFilePath(const std::string& name);
