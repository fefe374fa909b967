/*
 * Splits the search into a part that only computes names and a part that looks at the disk.
 * currentDataFolderPlaces() gathers the inputs of this process, dataFolderCandidates() orders them
 * into folders without testing that any exists, and findDataFolder() probes those in turn. Empty
 * inputs are normal here: they skip a step or select a fallback.
 */
#include "platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

// The XDG default when $XDG_DATA_DIRS is unset or empty.
constexpr char DEFAULT_XDG_DATA_DIRS[] = "/usr/local/share:/usr/share";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string executablePath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives "", which later drops the folder beside the binary but still lets
    // the build's data in.
    return ec ? "" : exe.string();
}

// True when `path` lies inside `folder` (both made lexically normal first).
bool isInside(const fs::path& path, const fs::path& folder) {
    const fs::path p = path.lexically_normal();
    const fs::path f = folder.lexically_normal();
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // the trailing "" of a folder written with a final '/'
        // Whole path elements are compared, not characters, so /a/build2/game is not inside
        // /a/build: "build2" differs from "build".
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

// Adds `folder` unless it is already listed (the installed data beside /usr/bin is also
// /usr/share's XDG folder).
void addOnce(std::vector<std::string>& out, const std::string& folder) {
    for (const std::string& seen : out)
        if (seen == folder) return;
    out.push_back(folder);
}

void addXdgFolders(const DataFolderPlaces& places, std::vector<std::string>& out) {
    const std::string dirs =
        places.xdgDataDirs.empty() ? DEFAULT_XDG_DATA_DIRS : places.xdgDataDirs;
    std::size_t start = 0;
    // The last entry has no ':' after it, so `end` becomes the size and `start` lands one past it,
    // which ends the loop. "/a::b" splits into "/a", "" and "b"; only "/a" is used.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // Relative entries are invalid by the XDG rules and are ignored.
        if (!dir.empty() && dir.front() == '/')
            addOnce(out, (fs::path(dir) / places.appFolder).lexically_normal().string());
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> dataFolderCandidates(const DataFolderPlaces& places) {
    if (!places.fromEnvironment.empty()) return {places.fromEnvironment};
    std::vector<std::string> out;
    const bool exeKnown = !places.executable.empty();
    if (exeKnown && !places.besideExecutable.empty()) {
        const fs::path beside = fs::path(places.executable).parent_path() / places.besideExecutable;
        // Normalised text lets addOnce() find duplicates by comparing strings: /usr/bin/game with
        // ../share/game becomes /usr/share/game.
        addOnce(out, beside.lexically_normal().string());
    }
    const bool inBuildFolder = !places.buildFolder.empty() &&
                               (!exeKnown || isInside(places.executable, places.buildFolder));
    if (!places.buildData.empty() && inBuildFolder) addOnce(out, places.buildData);
    addXdgFolders(places, out);
    return out;
}

DataFolderSearch findDataFolder(const DataFolderPlaces& places, const std::string& fileName) {
    DataFolderSearch search;
    for (const std::string& folder : dataFolderCandidates(places)) {
        search.looked.push_back(folder);
        std::error_code ec;
        // With an error_code this returns false instead of throwing, so a missing or unreadable
        // folder just moves the search on. After a hit, the folder found is the last one in
        // `looked`.
        if (fs::is_regular_file(fs::path(folder) / fileName, ec)) {
            search.folder = folder;
            return search;
        }
    }
    return search;
}

DataFolderPlaces currentDataFolderPlaces() {
    DataFolderPlaces places;
    places.fromEnvironment = environment("THROTTLE_DATA_DIR");
    places.executable = executablePath();
    places.besideExecutable = THROTTLE_EXE_TO_DATA;
    places.xdgDataDirs = environment("XDG_DATA_DIRS");
    places.appFolder = THROTTLE_APP_FOLDER;
    places.buildFolder = THROTTLE_BUILD_FOLDER;
    places.buildData = THROTTLE_BUILD_DATA_DIR;
    return places;
}

std::string listFolders(const std::vector<std::string>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // Of three folders, the second is preceded by ", " and the last by " and "; a single
        // folder gets no separator.
        if (i > 0) text += i + 1 == folders.size() ? " and " : ", ";
        text += folders[i];
    }
    return text;
}

}  // namespace eng
