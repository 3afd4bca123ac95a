// File primitives: regular-file test, sizes, whole-file reads and the safe replacing writer.
#include "data/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// Only a regular file is data: a folder opens for reading on Linux and reports an
// enormous size, and a named pipe would block the game until something writes to it.
bool isRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int64_t fileSize(FILE* file)
{
    // fseeko/ftello with a 64-bit off_t: on the 32-bit consoles ftell's long stops at 2 GiB.
    fseeko(file, 0, SEEK_END);
    const int64_t size = ftello(file);
    std::rewind(file);
    return size;
}

static std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool readWholeFile(const std::string& path, std::string& contents, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = systemError("cannot open");
        return false;
    }
    contents.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

static std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names, following symbolic links (a relative link counts from its own
// folder). Stops at a path that is no link, including one that does not exist yet.
static std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::vector<char> target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return path;
        const std::string named(target.data(), static_cast<size_t>(length));
        path = named[0] == '/' ? named : folderOf(path) + "/" + named;
    }
    return path;  // a loop of links: opening it fails with a clear error below
}

static bool writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

static mode_t defaultFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The plain overwrite, for a folder that takes no new file: truncates and writes the file itself.
static bool writeInPlace(const std::string& path, std::string_view bytes, std::string& error)
{
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0) {
        error = systemError("cannot write " + path);
        return false;
    }
    bool written = writeAll(fd, bytes);
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (!written)
        error = systemError("cannot write " + path);
    return written;
}

bool replaceFileSafely(const std::string& path, std::string_view bytes, std::string& error)
{
    const std::string target = followLinks(path);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "cannot replace " + target + ": it is not a regular file";
        return false;
    }
    // rename needs only the folder's permission; the file's own decides, as it would for an overwrite.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error = systemError("cannot write " + target);
        return false;
    }

    std::string temporary = folderOf(target) + "/." + nameOf(target) + ".new-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        if (exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            return writeInPlace(target, bytes, error);
        error = systemError("cannot write a temporary file beside " + target);
        return false;
    }
    // mkstemp makes the file private; the replacement gets the old file's bits and owner.
    fchmod(fd, exists ? (existing.st_mode & 07777) : defaultFileMode());
    if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
        fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Only root may give a file away; anyone else's replacement is theirs, as a new file would be.
    }

    bool written = writeAll(fd, bytes);
    written = fsync(fd) == 0 && written;
    written = close(fd) == 0 && written;
    if (!written) {
        error = systemError("cannot write " + temporary);
        unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = systemError("cannot replace " + target);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
