/*
 * Fills a uniquely named temporary file, then syncs, closes and renames it, in that order, so the
 * target's name never refers to half-written contents.
 */
#include "yui/YFileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

bool YWriteFileWhole(const std::string& path, const std::function<bool(std::FILE*)>& write)
{
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Same folder as the target, because rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = write(out);
    ok = ok && std::fflush(out) == 0 && ::fsync(fd) == 0;
    // The close stands left of the && so that it runs after a failure too.
    ok = (std::fclose(out) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
