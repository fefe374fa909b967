#pragma once
// Writing files that must survive a crash or a full disk: the text goes to a temporary file
// that is flushed to the disk and then renamed over the target, so the target is always
// either the old file or the whole new one, and a refused write leaves no temporary behind.
// And the one naming of damaged files set aside, which keeps them instead of deleting them.
#include <string>

namespace eng {

// Makes `path` afresh (a file already there is removed first), writes `text` and flushes it
// to the disk. On failure `why` says why and the file made is removed.
bool writeSynced(const std::string& path, const std::string& text, std::string& why);
// Renames `from` over `to` and flushes the folder, so the new name survives a crash. On
// failure `why` says why and `from` is removed.
bool renameSynced(const std::string& from, const std::string& to, std::string& why);
// Both: the text ends up at `path` whole, through `path` + ".part".
bool writeFileDurably(const std::string& path, const std::string& text, std::string& why);

// The local time as it goes into file names: YYYYMMDD-HHMMSS.
std::string fileTimestamp();
// A name no file has yet for keeping a damaged `path`: `path.corrupt-YYYYMMDD-HHMMSS`, with
// "-2", "-3", ... when that is taken (also by a journal file of that name).
std::string uniqueAsideName(const std::string& path);
// Renames a damaged file to a unique aside name; that name, or "" with `why` on failure.
std::string setFileAside(const std::string& path, std::string& why);

}  // namespace eng
