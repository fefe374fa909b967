/*
 * Replaces a file by way of a temporary beside it, and moves damaged files to a free name.
 * writeFileDurably() runs renameSynced() only after writeSynced() has succeeded: renaming before
 * the flush could leave the final name on incomplete data after a crash. The temporary's name
 * depends on the path alone, so writes to one path must not overlap.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr char TEMPORARY_SUFFIX[] = ".part";

std::string systemError(const char* what) {
    // Reads errno, so call it straight after the failing call, before a close or unlink can
    // overwrite the reason.
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAllOf(int fd, const std::string& text, std::string& why) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write() may take only part of the text: if 4096 of 10000 bytes go first, the next round
        // starts at offset 4096 with 5904 left. Empty text skips the loop and succeeds.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            why = systemError("cannot be written");
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The rename itself lives in the folder: flushing it makes the new name durable.
void syncFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeSynced(const std::string& path, const std::string& text, std::string& why) {
    // A file of ours only: what stood there (a temporary left by a crash) goes first, and the
    // new one is made afresh, so a failure removes nothing but what this call made.
    ::unlink(path.c_str());
    // O_EXCL makes this fail if something has appeared at the path since the unlink, rather than
    // write into it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = systemError("cannot be made");
        return false;
    }
    bool ok = writeAllOf(fd, text, why);
    if (ok && ::fsync(fd) != 0) {
        why = systemError("cannot be flushed to the disk");
        ok = false;
    }
    // The descriptor is closed even after a failed write, and testing `ok` keeps the first
    // failure's reason in `why`.
    if (::close(fd) != 0 && ok) {
        why = systemError("cannot be closed");
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool renameSynced(const std::string& from, const std::string& to, std::string& why) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        why = systemError("cannot be renamed");
        ::unlink(from.c_str());
        return false;
    }
    syncFolderOf(to);
    return true;
}

bool writeFileDurably(const std::string& path, const std::string& text, std::string& why) {
    const std::string temporary = path + TEMPORARY_SUFFIX;
    return writeSynced(temporary, text, why) && renameSynced(temporary, path, why);
}

std::string fileTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::string uniqueAsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + fileTimestamp();
    std::string candidate = base;
    std::error_code ec;
    // The first name has no number, so counting starts at 2. An error while checking counts as
    // "not there" and ends the loop.
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string setFileAside(const std::string& path, std::string& why) {
    const std::string target = uniqueAsideName(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    return target;
}

}  // namespace eng
