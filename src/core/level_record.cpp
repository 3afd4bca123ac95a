// Level record bytes to titles and cells and back.
#include "core/level_record.h"

#include <algorithm>

// Converts between a fixed-size record and a title with its cells; decoding joins the two field
// readers, and building writes the same layout without checking the title's characters.
bool hasControlCharacter(const std::string& title)
{
    // Where char is signed, byte 0x85 without the cast would become a huge unsigned value and pass
    // as printable.
    return std::any_of(title.begin(), title.end(), [](char c) { return !isPrintableLatin1(static_cast<unsigned char>(c)); });
}

std::string titleFromField(const uint8_t* field)
{
    const uint8_t* end = std::find(field, field + LevelTitleSize, uint8_t{0});
    return std::string(field, end);
}

Layer cellsFromRecord(const LevelRecordBytes& record)
{
    Layer cells{};
    std::copy(record.begin() + LevelTitleSize, record.end(), cells.begin());
    return cells;
}

LevelRecord decodeLevelRecord(const LevelRecordBytes& record)
{
    return LevelRecord{titleFromField(record.data()), cellsFromRecord(record)};
}

LevelRecordBytes makeLevelRecord(const std::string& title, const Layer& cells)
{
    LevelRecordBytes record{};
    // A longer title is cut silently; at 16 bytes no zero separates it from the cells.
    const size_t titleLength = std::min<size_t>(title.size(), LevelTitleSize);
    std::copy(title.begin(), title.begin() + static_cast<long>(titleLength), record.begin());
    std::copy(cells.begin(), cells.end(), record.begin() + LevelTitleSize);
    return record;
}
