/*
 * Loads a regular file into a string chunk by chunk, giving up once the total would pass a byte
 * limit. Type and size are checked on the open descriptor rather than the path, so checks and
 * reads concern the same file.
 */
#include "platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;

// Closes the descriptor on every return path; copying is deleted because two owners would close
// the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text,
                     std::string& why) {
    text.clear();
    // Non-blocking, so that opening a pipe with no writer returns at once and can be refused.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses an oversized file before reading any of it; a size equal to the limit passes.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        why = tooLarge;
        return false;
    }
    char chunk[READ_CHUNK];
    // With maxBytes 100000, reads of 65536 and 34464 bytes just fit; one more byte fails.
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so try again.
            if (errno == EINTR) continue;
            why = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        // The file may grow between the size check and the read.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            why = tooLarge;
            text.clear();
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace eng
