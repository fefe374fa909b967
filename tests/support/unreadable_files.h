#pragma once
// Temporary folders, and the files a loader must refuse without reading them: one past its
// size limit, a pipe (which would block), a folder and a device (which would never end).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// A fresh folder under /tmp for one test, removed with everything in it afterwards.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + ".XXXXXX";
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline constexpr const char* UNREADABLE_KINDS[] = {"oversized", "pipe", "folder", "device"};

struct UnreadableFile {
    std::string path;
    std::string why;  // what the loader's message must say
};

// Makes a file of the given kind in `dir`; an oversized one is `content` padded past `limit`.
inline UnreadableFile makeUnreadableFile(const std::string& kind, const std::filesystem::path& dir,
                                         const std::string& content, std::size_t limit) {
    const std::string path = (dir / "input").string();
    if (kind == "oversized") {
        std::ofstream out(path);
        out << content << std::string(limit, ' ');
        return {path, "larger than"};
    }
    if (kind == "pipe") {
        if (::mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "no pipe";
        return {path, "not a regular file"};
    }
    if (kind == "folder") {
        std::filesystem::create_directory(path);
        return {path, "not a regular file"};
    }
    return {"/dev/zero", "not a regular file"};
}

}  // namespace test_support
