// File primitives shared by the game and the level tools: what counts as a data file,
// whole-file reads, and the one writer that replaces a file without ever leaving it damaged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// True when path names a regular file (not a folder, a pipe or a device).
bool isRegularFile(const std::string& path);

// The size of an open file in bytes (64-bit also on 32-bit consoles); the read position is left at the start.
int64_t fileSize(FILE* file);

// Reads a whole file; on failure sets error to a sentence for the user.
bool readWholeFile(const std::string& path, std::string& contents, std::string& error);

// Replaces the file at path with bytes, keeping what its owner had:
// - the new content goes to a temporary file beside the file, is flushed to disk and renamed over
//   it, so a failed write leaves the old file as it was and removes the temporary file;
// - the file keeps its permission bits (and, where allowed, its owner); a new file gets 0666 less the umask;
// - a symbolic link stays a link: the file it names is the one replaced;
// - a read-only file is refused, as a plain overwrite would refuse it;
// - where no temporary file can be made in the folder but the file itself is writable,
//   the file is written in place.
// On failure sets error to a sentence naming the file.
bool replaceFileSafely(const std::string& path, std::string_view bytes, std::string& error);
