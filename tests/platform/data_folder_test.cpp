// Where the game looks for its data: installed, moved, run from its build folder, or pointed
// elsewhere by the environment.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../case_names.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

using case_names::caseName;
using case_names::PrintTo;

// Places for a game whose binary sits at exe, with the environment and XDG entries left unset. The
// path beside the binary is relative to its folder, so /opt/tr/bin/throttle-rush leads to
// /opt/tr/share/throttle-rush.
DataFolderPlaces installedAt(const std::string& exe) {
    DataFolderPlaces p;
    p.executable = exe;
    p.besideExecutable = "../share/throttle-rush";
    p.appFolder = "throttle-rush";
    p.buildFolder = "/home/dev/game/build";
    p.buildData = "/home/dev/game/data";
    return p;
}

// The want list is the whole answer in order, so an extra, missing or swapped folder fails the
// case.
struct CandidateCase {
    const char* name;
    DataFolderPlaces places;
    std::vector<std::string> want;
};

class DataFolderCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(DataFolderCandidates, AreTriedInThisOrder) {
    EXPECT_EQ(dataFolderCandidates(GetParam().places), GetParam().want);
}

// Adds the environment's folder to an ordinary install, so the case shows that it replaces the
// other candidates instead of merely going ahead of them.
DataFolderPlaces withEnvironment() {
    DataFolderPlaces p = installedAt("/usr/bin/throttle-rush");
    p.fromEnvironment = "/srv/levels";
    return p;
}

// The dirs text is a colon-separated list. From "/a/share::relative/share:/b/" only /a/share and
// /b/ count, the trailing slash gives no doubled one in /b/throttle-rush, and the default
// /usr/local/share is no longer tried.
DataFolderPlaces withXdg(const std::string& exe, const std::string& dirs) {
    DataFolderPlaces p = installedAt(exe);
    p.xdgDataDirs = dirs;
    return p;
}

// With no binary path there is no folder beside it to try, and no telling whether the game runs
// from its build folder, so the build data is still expected first.
DataFolderPlaces unknownExecutable() {
    DataFolderPlaces p = installedAt("");
    p.buildData = "/data";
    return p;
}

// Two cases guard easy mistakes. For /usr/bin the folder beside the binary equals the default
// /usr/share one and must be listed once. The build2 binary starts with the same characters as the
// build folder, so a plain text prefix test would wrongly count it as inside.
INSTANTIATE_TEST_SUITE_P(
    Places, DataFolderCandidates,
    ::testing::Values(
        CandidateCase{"TheEnvironmentAloneWhenSet", withEnvironment(), {"/srv/levels"}},
        CandidateCase{"InstalledInUsrLooksBesideItOnce",
                      installedAt("/usr/bin/throttle-rush"),
                      {"/usr/share/throttle-rush", "/usr/local/share/throttle-rush"}},
        CandidateCase{"AMovedInstallLooksBesideItsNewPlace",
                      installedAt("/opt/tr/bin/throttle-rush"),
                      {"/opt/tr/share/throttle-rush", "/usr/local/share/throttle-rush",
                       "/usr/share/throttle-rush"}},
        CandidateCase{"ABuildFolderBinaryReadsItsSourceTreeBeforeInstalledCopies",
                      installedAt("/home/dev/game/build/throttle-rush"),
                      {"/home/dev/game/share/throttle-rush", "/home/dev/game/data",
                       "/usr/local/share/throttle-rush", "/usr/share/throttle-rush"}},
        CandidateCase{"ABinaryBesideTheBuildFolderIsNotInIt",
                      installedAt("/home/dev/game/build2/throttle-rush"),
                      {"/home/dev/game/share/throttle-rush", "/usr/local/share/throttle-rush",
                       "/usr/share/throttle-rush"}},
        CandidateCase{"XdgFoldersInTheirOrderRelativeAndEmptyOnesSkipped",
                      withXdg("/usr/games/throttle-rush", "/a/share::relative/share:/b/"),
                      {"/usr/share/throttle-rush", "/a/share/throttle-rush", "/b/throttle-rush"}},
        CandidateCase{"AnUnknownBinaryPathFallsBackToTheBuildData",
                      unknownExecutable(),
                      {"/data", "/usr/local/share/throttle-rush", "/usr/share/throttle-rush"}}),
    case_names::ByCaseName{});

// Gives each test a real folder tree with two candidates, the install's share folder first and the
// XDG one second. Both exist from the start but hold no file until a test calls put.
class DataFolderSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // trees.
        root_ = fs::temp_directory_path() /
                ("throttle-data-folder-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left a tree under the same name, and its files would change
        // which folder wins.
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
        fs::create_directories(root_ / "prefix" / "share" / "throttle-rush");
        fs::create_directories(root_ / "xdg" / "throttle-rush");
        places_.executable = (root_ / "prefix" / "bin" / "throttle-rush").string();
        places_.besideExecutable = "../share/throttle-rush";
        places_.appFolder = "throttle-rush";
        places_.xdgDataDirs = (root_ / "xdg").string();
    }
    void TearDown() override { fs::remove_all(root_); }
    // The stream is a temporary, so the file is closed before the next statement searches for it.
    void put(const fs::path& folder) { std::ofstream(folder / "levels.json") << "{}"; }

    fs::path root_;
    DataFolderPlaces places_;
};

TEST_F(DataFolderSearchTest, TheFirstFolderHoldingTheFileWins) {
    put(root_ / "xdg" / "throttle-rush");
    // The install's share folder is tried first and exists, but without levels.json it is passed
    // over.
    DataFolderSearch found = findDataFolder(places_, "levels.json");
    EXPECT_EQ(found.folder, (root_ / "xdg" / "throttle-rush").string());
    put(root_ / "prefix" / "share" / "throttle-rush");
    found = findDataFolder(places_, "levels.json");
    EXPECT_EQ(found.folder, (root_ / "prefix" / "share" / "throttle-rush").string());
    // The search stops at the first hit, so the XDG folder is not listed even though it holds the
    // file too.
    EXPECT_EQ(found.looked.size(), 1u);
}

TEST_F(DataFolderSearchTest, AFolderInPlaceOfTheFileDoesNotCount) {
    // A directory named levels.json would satisfy a bare existence check, so the search has to ask
    // for a file.
    fs::create_directories(root_ / "prefix" / "share" / "throttle-rush" / "levels.json");
    put(root_ / "xdg" / "throttle-rush");
    EXPECT_EQ(findDataFolder(places_, "levels.json").folder,
              (root_ / "xdg" / "throttle-rush").string());
}

TEST_F(DataFolderSearchTest, NothingFoundListsEveryFolderTried) {
    const DataFolderSearch found = findDataFolder(places_, "levels.json");
    EXPECT_EQ(found.folder, "");
    // With no hit, the looked list must match the candidates in both content and order.
    EXPECT_EQ(found.looked, dataFolderCandidates(places_));
    const std::string text = listFolders(found.looked);
    for (const std::string& folder : found.looked)
        EXPECT_NE(text.find(folder), std::string::npos) << text;
}

TEST(DataFolderList, ReadsAsASentence) {
    // An empty list gives empty text, and from two folders on only the last pair is joined by
    // "and".
    EXPECT_EQ(listFolders({}), "");
    EXPECT_EQ(listFolders({"/a"}), "/a");
    EXPECT_EQ(listFolders({"/a", "/b"}), "/a and /b");
    EXPECT_EQ(listFolders({"/a", "/b", "/c"}), "/a, /b and /c");
}

}  // namespace
}  // namespace eng::test
