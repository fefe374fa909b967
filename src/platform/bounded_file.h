#pragma once
// Reads a whole small file for the loaders of level data and input scripts: only regular
// files (never a pipe or a device, which could block or never end), and only up to a size.
#include <cstddef>
#include <string>

namespace eng {

// On success `text` holds the file. On failure `why` says what is wrong with the file, in a
// phrase that follows its name ("is not a regular file", "is larger than 4194304 bytes").
bool readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text,
                     std::string& why);

}  // namespace eng
