// The pack list (kubrill/packs.list): any bytes give names of at most 8 characters without a
// line end, and every name is judged safe or unsafe to open.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/pack_list.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t characters = 0;
    for (const std::string& name : packNamesFromText(text)) {
        FUZZ_REQUIRE(!name.empty() && name.size() <= PackNameLength, "a name is 1 to 8 characters");
        FUZZ_REQUIRE(name.find('\n') == std::string::npos, "no name holds a line feed");
        if (isSafePackName(name))
            FUZZ_REQUIRE(name.find_first_of(std::string("/\\\0", 3)) == std::string::npos,
                         "a safe name has no path separator and no zero byte");
        characters += name.size();
    }
    FUZZ_REQUIRE(characters <= size, "the names come from the text");
    return 0;
}
