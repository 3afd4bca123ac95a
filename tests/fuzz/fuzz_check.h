// What a fuzz target does when a property it holds the code to fails: say which, and abort,
// so that libFuzzer keeps the input as a crash like any sanitizer report.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition, what)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s (%s)\n", __FILE__, __LINE__, (what), \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
