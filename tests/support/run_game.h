#pragma once
// Runs a command, or the game executable with a command line; gives its exit status and
// everything it wrote to standard output and standard error.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace test_support {

#ifdef THROTTLE_CHILD_PRELOAD
// Under the sanitizers the game keeps the GL driver loaded to the end (see CMakeLists.txt), and
// prints a stack with any finding.
inline constexpr const char* CHILD_ENVIRONMENT = "env LD_PRELOAD=" THROTTLE_CHILD_PRELOAD
                                                 " ASAN_OPTIONS=verify_asan_link_order=0"
                                                 " UBSAN_OPTIONS=print_stacktrace=1 ";
#else
inline constexpr const char* CHILD_ENVIRONMENT = "";
#endif

// Runs a shell command; gives its exit status and everything it wrote to both streams.
inline std::pair<int, std::string> runCommand(const std::string& command) {
    std::string output;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, ""};
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) output += buf.data();
    const int status = pclose(p);
    return {WEXITSTATUS(status), output};
}

// `shell` runs before the game in the same shell (limits, traps), as in "ulimit -f 1; ".
inline std::pair<int, std::string> runGame(const std::string& args, const std::string& shell = "") {
    return runCommand(shell + CHILD_ENVIRONMENT + std::string(THROTTLE_EXE) + " " + args);
}

}  // namespace test_support
