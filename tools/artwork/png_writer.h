// Writing a palettised picture as a PNG file, with nothing but this code: the image data
// goes into stored (uncompressed) deflate blocks, so no compression library is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "palette_bmp.h"

// The checksums PNG and zlib streams carry: CRC-32 (ISO 3309, as in every PNG chunk)
// and Adler-32 (at the end of a zlib stream).
uint32_t crc32Of(const uint8_t* data, size_t length, uint32_t crc = 0);
uint32_t adler32Of(const std::vector<uint8_t>& data);

// A zlib stream holding data in stored blocks of at most 65535 bytes each.
std::vector<uint8_t> storedZlibStream(const std::vector<uint8_t>& data);

// The complete file: signature, IHDR (8-bit palette colour), PLTE with as many entries as
// the pixels use, one IDAT with every row behind filter byte 0, IEND.
std::vector<uint8_t> encodePng(const IndexedImage& image);
