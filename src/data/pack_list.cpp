// Reading the pack list and naming a pack's files.
#include "data/pack_list.h"

#include "data/files.h"

PackList packNamesFromText(const std::string& text)
{
    PackList names;
    size_t position = 0;
    while (position < text.size()) {
        // A piece runs to the end of its line (line feed included) but never past 31 characters.
        size_t pieceLength = 0;
        while (position + pieceLength < text.size() && pieceLength < static_cast<size_t>(PackListPieceLength)) {
            ++pieceLength;
            if (text[position + pieceLength - 1] == '\n')
                break;
        }
        std::string piece = text.substr(position, pieceLength);
        position += pieceLength;

        if (!piece.empty() && piece.back() == '\n') {
            piece.pop_back();
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
            if (piece.empty())
                continue;  // a blank line names no pack
        }
        names.push_back(piece.substr(0, PackNameLength));
    }
    return names;
}

PackList readPackList(const std::string& path)
{
    std::string text, error;
    if (!isRegularFile(path) || !readWholeFile(path, text, error))
        return {};
    return packNamesFromText(text);
}

// A name with a path separator (or a zero byte, which would cut the path short)
// would open a file outside the data folder or another file than named.
bool isSafePackName(const std::string& name)
{
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string packFilePath(const std::string& name) { return DataFolder + name + ".lpk"; }

std::string recordsFilePath(const std::string& name) { return DataFolder + name + ".scd"; }
