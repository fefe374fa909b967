#pragma once
// Finds the folder of the game's read-only data (the level file) for an installed, moved or
// in-build-folder binary. The level data asks it once per run.

#include <string>
#include <vector>

namespace eng {

// What the search starts from: the environment, the running binary and how this build was
// made. currentDataFolderPlaces() fills it for this process; tests give their own.
struct DataFolderPlaces {
    std::string fromEnvironment;   // THROTTLE_DATA_DIR: when set, the only folder tried
    std::string executable;        // the running binary's absolute path ("" when unknown)
    std::string besideExecutable;  // from the binary's folder to the installed data
    std::string xdgDataDirs;       // $XDG_DATA_DIRS, ':'-separated
    std::string appFolder;         // the game's folder name under each XDG data folder
    std::string buildFolder;       // the build folder this binary was made in
    std::string buildData;         // the data a build-folder binary reads (the source tree's)
};

struct DataFolderSearch {
    std::string folder;               // "" when no folder holds the file
    std::vector<std::string> looked;  // every folder tried, in order
};

// The folders to try, in order: THROTTLE_DATA_DIR alone when set; else the installed data
// beside the binary, the build's data when the binary runs from its build folder (or its
// path is unknown), then each XDG data folder (/usr/local/share and /usr/share by default).
// A build-folder binary reads the tree it was built from before an installed copy, so a
// package on the same machine never shadows the level file being edited.
std::vector<std::string> dataFolderCandidates(const DataFolderPlaces& places);

// The first candidate holding a regular file `fileName`.
DataFolderSearch findDataFolder(const DataFolderPlaces& places, const std::string& fileName);

DataFolderPlaces currentDataFolderPlaces();

// "a, b and c" for a message naming every folder tried.
std::string listFolders(const std::vector<std::string>& folders);

}  // namespace eng
