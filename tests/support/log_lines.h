#pragma once
// Finding lines in a test's captured log.
#include <string>
#include <vector>

namespace test_support {

// Index of the first captured log line holding `text`, or -1.
inline int lineIndex(const std::vector<std::string>& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace test_support
