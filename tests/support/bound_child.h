#pragma once
// Runs a piece of a test in a child process that file permissions bind: as the "nobody" user
// when the tests run as root (who could write a read-only file), as the same user otherwise.
// The child's report comes back as key=value lines.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace test_support {

using Report = std::map<std::string, std::string>;

inline constexpr uid_t NOBODY_FALLBACK = 65534;

// What runs in the child: writes `key=value` lines to `out`.
using ChildBody = std::function<void(std::ostream& out)>;

// Hands `tree` to the user the child will run as, so that only the modes set on it count.
inline void handOver(const std::filesystem::path& tree, uid_t uid, gid_t gid) {
    if (::lchown(tree.c_str(), uid, gid) != 0) ADD_FAILURE() << "cannot chown " << tree;
    if (!std::filesystem::is_directory(tree)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        if (::lchown(entry.path().c_str(), uid, gid) != 0)
            ADD_FAILURE() << "cannot chown " << entry.path();
}

inline Report parseReport(const std::string& text) {
    Report report;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return report;
}

// Runs `body` in a child bound by file permissions; `tree` is handed to that user first.
inline Report runBound(const std::filesystem::path& tree, const ChildBody& body) {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    const bool root = uid == 0;
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        uid = nobody ? nobody->pw_uid : NOBODY_FALLBACK;
        gid = nobody ? nobody->pw_gid : NOBODY_FALLBACK;
        handOver(tree, uid, gid);
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(3);
        std::ostringstream out;
        body(out);
        const std::string text = out.str();
        const ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not finish its report (status " << status << ")";
    return parseReport(text);
}

}  // namespace test_support
