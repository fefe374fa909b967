#include "platform/saved_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "../case_names.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using eng::SavedStore;

// Each case gets its own folder; the store lives one level deeper so open() must create it.
class SavedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SavedStore::close();
        char pattern[] = "/tmp/saved_store_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = (dir / "saves" / "progress.db").string();
    }
    void TearDown() override {
        SavedStore::close();
        fs::remove_all(dir);
    }

    bool reopen() {
        SavedStore::close();
        return SavedStore::open(path);
    }

    std::vector<fs::path> movedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir / "saves")) {
            const std::string name = entry.path().filename().string();
            const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.find(".corrupt-") != std::string::npos && !journal) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    void writeBytes(const std::string& bytes) const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::string path;
};

TEST_F(SavedStoreTest, AbsentKeysGiveTheDefaultOrTheCallersDefault) {
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::isOpen());
    EXPECT_EQ(SavedStore::getInt("GameType"), 0);
    EXPECT_EQ(SavedStore::getInt("LastLevelPlayed", 1), 1);
    EXPECT_EQ(SavedStore::getFloat("BestTime_3"), 0.0f);
    EXPECT_EQ(SavedStore::getFloat("BestTime_3", 2.5f), 2.5f);
    EXPECT_EQ(SavedStore::getString("PlayerName"), "");
    EXPECT_EQ(SavedStore::getString("PlayerName", "You"), "You");
    EXPECT_FALSE(SavedStore::hasKey("GameType"));
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
}

TEST_F(SavedStoreTest, ReadingTheWrongKindGivesTheDefault) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("anInt", 7);
    SavedStore::setFloat("aFloat", 1.5f);
    SavedStore::setString("aString", "12");

    EXPECT_EQ(SavedStore::getFloat("anInt"), 0.0f);
    EXPECT_EQ(SavedStore::getString("anInt", "x"), "x");
    EXPECT_EQ(SavedStore::getInt("aFloat", -3), -3);
    EXPECT_EQ(SavedStore::getString("aFloat"), "");
    EXPECT_EQ(SavedStore::getInt("aString"), 0);
    EXPECT_EQ(SavedStore::getFloat("aString", 4.0f), 4.0f);

    // A later write of another kind replaces the value and its kind.
    SavedStore::setString("anInt", "now text");
    EXPECT_EQ(SavedStore::getInt("anInt", -1), -1);
    EXPECT_EQ(SavedStore::getString("anInt"), "now text");
}

TEST_F(SavedStoreTest, ValuesSurviveCloseAndReopenExactly) {
    ASSERT_TRUE(SavedStore::open(path));
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE progress; --";
    const std::string text = std::string("l\xC3\xA9vel; 'x' \n", 13) + std::string(1, '\0') + "end";
    SavedStore::setInt("max", INT_MAX);
    SavedStore::setInt("min", INT_MIN);
    SavedStore::setFloat("tenth", 0.1f);
    SavedStore::setFloat("tiny", -1.0e-38f);
    SavedStore::setString("text", text);
    SavedStore::setString("empty", "");
    SavedStore::setInt(awkwardKey, 42);
    SavedStore::setInt("Case", 1);
    SavedStore::setInt("case", 2);

    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getInt("max"), INT_MAX);
    EXPECT_EQ(SavedStore::getInt("min"), INT_MIN);
    EXPECT_EQ(SavedStore::getFloat("tenth"), 0.1f);
    EXPECT_EQ(SavedStore::getFloat("tiny"), -1.0e-38f);
    EXPECT_EQ(SavedStore::getString("text"), text);
    EXPECT_TRUE(SavedStore::hasKey("empty"));
    EXPECT_EQ(SavedStore::getString("empty", "default"), "");
    EXPECT_EQ(SavedStore::getInt(awkwardKey), 42);
    EXPECT_EQ(SavedStore::getInt("Case"), 1);
    EXPECT_EQ(SavedStore::getInt("case"), 2);
}

TEST_F(SavedStoreTest, DeleteAllRemovesEveryKeyForGood) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("FirstTimeFlag", 1);
    SavedStore::setString("PlayerName", "Ana");
    SavedStore::deleteAll();
    EXPECT_FALSE(SavedStore::hasKey("FirstTimeFlag"));
    EXPECT_TRUE(SavedStore::all().empty());

    ASSERT_TRUE(reopen());
    EXPECT_TRUE(SavedStore::all().empty());
    SavedStore::setInt("FirstTimeFlag", 1);
    EXPECT_EQ(SavedStore::getInt("FirstTimeFlag"), 1);
}

TEST_F(SavedStoreTest, DumpListsEveryValueSortedByKeyWithItsKind) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setString("PlayerName", "Ana");
    SavedStore::setFloat("BestTime_1", 61.25f);
    SavedStore::setInt("GameType", 3);
    SavedStore::setInt("BestTime_10", -1);

    const auto entries = SavedStore::all();
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<std::array<std::string, 3>> expected = {
        {"BestTime_1", "float", "61.25"},
        {"BestTime_10", "int", "-1"},
        {"GameType", "int", "3"},
        {"PlayerName", "string", "Ana"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i][0]);
        EXPECT_EQ(entries[i].kind, expected[i][1]);
        EXPECT_EQ(entries[i].value, expected[i][2]);
    }
}

TEST_F(SavedStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
    ASSERT_TRUE(SavedStore::open(path));
    eng::ScopedLogCapture log;
    SavedStore::setFloat("BestTime_2", 30.0f);
    SavedStore::setFloat("BestTime_2", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.contains("BestTime_2"));
    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getFloat("BestTime_2"), 30.0f);
}

// The child writes, then is killed the instant the call returns: the value must already be on disk.
TEST_F(SavedStoreTest, AWriterKilledRightAfterAWriteLosesNothing) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("TotalCoins", 100);
    SavedStore::close();

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (!SavedStore::open(path)) _exit(2);
        for (int i = 1; i <= 50; ++i) SavedStore::setInt("Counter", i);
        SavedStore::setString("PlayerName", "Killed");
        SavedStore::setInt("TotalCoins", 250);
        std::raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
    EXPECT_EQ(SavedStore::getInt("Counter"), 50);
    EXPECT_EQ(SavedStore::getString("PlayerName"), "Killed");
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 250);
}

// Anything that is not a readable store is moved aside, kept byte for byte, and a fresh store used.
class SavedStoreRecoveryTest : public SavedStoreTest,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    std::string makeBadFile() {
        const std::string kind = GetParam();
        if (kind == "garbage") {
            std::string bytes;
            for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
            writeBytes(bytes);
        } else if (kind == "text") {
            writeBytes("GameType=3\nSelectedLevel=7\n");
        } else if (kind == "foreign database") {
            makeDatabase(
                "CREATE TABLE scores (name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('a', 1);");
        } else if (kind == "wrong columns") {
            makeDatabase("CREATE TABLE progress (id INTEGER, data BLOB);");
        } else if (kind == "damaged store") {
            makeDamagedStore();
        }
        return readBytes(path);
    }

    void makeDatabase(const char* sql) const {
        fs::create_directories(fs::path(path).parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A real store whose table pages were overwritten.
    void makeDamagedStore() {
        ASSERT_TRUE(SavedStore::open(path));
        for (int i = 0; i < 400; ++i) {
            SavedStore::setString("Key" + std::to_string(i), std::string(40, 'v'));
        }
        SavedStore::close();
        std::string bytes = readBytes(path);
        ASSERT_GT(bytes.size(), 3 * 4096u);
        for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_P(SavedStoreRecoveryTest, BadFileIsMovedAsideAndAFreshStoreWorks) {
    const std::string original = makeBadFile();
    ASSERT_FALSE(original.empty());

    eng::ScopedLogCapture log;
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::isOpen());

    const auto moved = movedAsideFiles();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readBytes(moved[0]) == original) << "the old file must be kept as it was";
    EXPECT_TRUE(log.contains(moved[0].string())) << "the log must name the moved file";
    EXPECT_NE(SavedStore::lastRecoveryNotice().find(moved[0].string()), std::string::npos);

    EXPECT_TRUE(SavedStore::all().empty());
    SavedStore::setInt("GameType", 2);
    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getInt("GameType"), 2);
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
    EXPECT_EQ(movedAsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, SavedStoreRecoveryTest,
                         ::testing::Values("garbage", "text", "foreign database", "wrong columns",
                                           "damaged store"),
                         [](const auto& info) { return case_names::identifier(info.param); });

TEST_F(SavedStoreTest, TwoRecoveriesInOneSecondKeepBothOldFiles) {
    writeBytes("first bad file");
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::close();
    writeBytes("second bad file");
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_EQ(movedAsideFiles().size(), 2u);
}

// A hand-edited row we cannot read gives the default but stays on disk.
TEST_F(SavedStoreTest, UnreadableRowGivesTheDefaultAndIsKept) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("GameType", 1);
    SavedStore::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO progress VALUES ('Odd', 'colour', 'red');"
                           "INSERT INTO progress VALUES ('Huge', 'int', 5000000000);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    eng::ScopedLogCapture log;
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
    EXPECT_EQ(SavedStore::getInt("GameType"), 1);
    EXPECT_EQ(SavedStore::getInt("Huge", -1), -1);
    EXPECT_FALSE(SavedStore::hasKey("Odd"));
    EXPECT_TRUE(log.contains("\"Odd\""));
    EXPECT_TRUE(log.contains("\"Huge\""));
    SavedStore::close();

    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM progress", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SavedStoreTest, WithoutAnOpenStoreValuesLiveInMemoryAndItIsLoggedOnce) {
    eng::ScopedLogCapture log;
    EXPECT_FALSE(SavedStore::isOpen());
    SavedStore::setInt("GameType", 4);
    EXPECT_EQ(SavedStore::getInt("GameType"), 4);
    EXPECT_EQ(SavedStore::getString("Missing", "d"), "d");
    EXPECT_FALSE(SavedStore::isOpen());
    int notices = 0;
    for (const auto& line : log.lines())
        notices += line.find("no store is open") != std::string::npos;
    EXPECT_EQ(notices, 1);

    // Opening a real store replaces the stand-in; its values are not carried over.
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_FALSE(SavedStore::hasKey("GameType"));
}

TEST_F(SavedStoreTest, OpenFailsCleanlyWhenTheFolderCannotBeMade) {
    writeBytes("");
    const std::string blocked = path + "/inner/progress.db";  // parent is a file
    eng::ScopedLogCapture log;
    EXPECT_FALSE(SavedStore::open(blocked));
    EXPECT_FALSE(SavedStore::isOpen());
    EXPECT_FALSE(log.lines().empty());
    SavedStore::setInt("GameType", 1);  // falls back, does not crash
    EXPECT_EQ(SavedStore::getInt("GameType"), 1);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SavedStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/rider");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(SavedStore::defaultPath(), "/data/xdg/throttle-rush/progress.db");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(SavedStore::defaultPath(), "/home/rider/.local/share/throttle-rush/progress.db");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(SavedStore::defaultPath(), "/home/rider/.local/share/throttle-rush/progress.db");
    }
}

}  // namespace
