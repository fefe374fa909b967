/*
 * Tests the SavedStore key-value store against real SQLite files in a temporary folder: typed
 * reads and defaults, durability, recovery from bad files, a second running copy, unwritable
 * places and a full disk. SavedStore is reached through static calls, so its open store is state
 * shared by the whole test process; the fixture closes it before and after a case, and cases
 * reopen it to see what reached the disk. Work that needs a killed writer or a file size limit
 * happens in a child process, and the parent then checks the file. The derived fixtures add ways
 * to spoil the file or its folder and run once per named kind.
 */
#include "platform/saved_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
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
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../case_names.h"
#include "../support/bound_child.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using eng::SavedStore;

// In a child process: opens the store, and no file may grow past the largest in its folder
// from then on, as on a full disk; with `roomMayComeBack` the limit can be lifted later.
void openWithNoRoomToGrow(const std::string& storePath, bool roomMayComeBack = false) {
    // Opening comes first so that the files SQLite makes on opening already exist and count
    // towards the largest size measured below.
    SavedStore::open(storePath);
    // The default action of SIGXFSZ ends the process. Ignored, a write past the limit fails with
    // an error instead, which is what the store has to cope with.
    std::signal(SIGXFSZ, SIG_IGN);
    std::uintmax_t largest = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(storePath).parent_path()))
        largest = std::max(largest, entry.file_size());
    // The first value is the soft limit, which is enforced; the second is the hard one, the
    // ceiling to which an unprivileged process may raise the soft limit again. With both at
    // `largest` the room is gone for good.
    const rlimit limit{largest, roomMayComeBack ? RLIM_INFINITY : largest};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Each case gets its own folder; the store lives one level deeper so open() must create it.
class SavedStoreTest : public ::testing::Test {
  protected:
    // The store outlives a test object, so one left open by an earlier case is closed before this
    // case picks its folder.
    void SetUp() override {
        SavedStore::close();
        // mkdtemp writes the name it chose over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/saved_store_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = (dir / "saves" / "progress.db").string();
    }
    // Closes before deleting, so that the store has let go of its files when the folder goes.
    void TearDown() override {
        SavedStore::close();
        fs::remove_all(dir);
    }

    // Drops what the store holds in memory, so reads after this show what came back from the file.
    bool reopen() {
        SavedStore::close();
        return SavedStore::open(path);
    }

    // Saves TotalCoins = 100; then a child process opens the store, makes its writes and is
    // killed the instant they return. The store is open here again afterwards.
    void killedRightAfter(void (*writes)()) {
        ASSERT_TRUE(SavedStore::open(path));
        SavedStore::setInt("TotalCoins", 100);
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process.
        SavedStore::close();
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // _exit skips exit handlers and the rest of the test run, which belong to the parent.
            // Code 2 means the store did not open; code 3 below means the kill did not take
            // effect. Either is printed by the WIFSIGNALED check.
            if (!SavedStore::open(path)) _exit(2);
            writes();
            // SIGKILL cannot be caught, so no destructor, exit handler or close() gets a chance to
            // save anything late.
            std::raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        ASSERT_TRUE(SavedStore::open(path));
        // An empty notice shows that the kill left a store which opens as normal, not one that had
        // to be replaced.
        EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
    }

    // Counts one entry per store moved aside: SQLite's companion files ending in -wal or -shm may
    // carry the same mark and are left out. The saves folder must exist, since the directory
    // iterator throws otherwise.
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

    // Replaces the whole file, bypassing the store, so call it while the store is closed. The
    // folder is made here because a case may write its bad file before any open().
    void writeBytes(const std::string& bytes) const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Binary mode and stream iterators keep every byte, zeros and line ends included. A file that
    // cannot be opened reads as an empty string.
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    // The store file for this case. It lies in a folder that does not exist yet after SetUp.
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
    // Creating a store where there was none is not a recovery, so there is nothing to tell the
    // player.
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
}

TEST_F(SavedStoreTest, ReadingTheWrongKindGivesTheDefault) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("anInt", 7);
    SavedStore::setFloat("aFloat", 1.5f);
    // The text looks like a number on purpose: getInt must give 0 for it below, not 12, so no
    // conversion between kinds takes place.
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
    // Pasted into SQL text, the quote in this key would end the string early and the rest would
    // run as a statement. It has to come back as an ordinary key.
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE progress; --";
    // The count 13 covers the literal exactly, with the accented letter as two bytes. One zero
    // byte and "end" bring the text to 17 bytes, and code that treated it as a C string would stop
    // after 13.
    const std::string text = std::string("l\xC3\xA9vel; 'x' \n", 13) + std::string(1, '\0') + "end";
    SavedStore::setInt("max", INT_MAX);
    SavedStore::setInt("min", INT_MIN);
    SavedStore::setFloat("tenth", 0.1f);
    // This is below the smallest normal float, about 1.18e-38, so it is a subnormal value. Like
    // 0.1f it must return exactly, which a rounded decimal form would not ensure.
    SavedStore::setFloat("tiny", -1.0e-38f);
    SavedStore::setString("text", text);
    SavedStore::setString("empty", "");
    SavedStore::setInt(awkwardKey, 42);
    // Two keys that differ in case alone must stay two entries, so key comparison has to be case
    // sensitive.
    SavedStore::setInt("Case", 1);
    SavedStore::setInt("case", 2);

    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getInt("max"), INT_MAX);
    EXPECT_EQ(SavedStore::getInt("min"), INT_MIN);
    EXPECT_EQ(SavedStore::getFloat("tenth"), 0.1f);
    EXPECT_EQ(SavedStore::getFloat("tiny"), -1.0e-38f);
    EXPECT_EQ(SavedStore::getString("text"), text);
    EXPECT_TRUE(SavedStore::hasKey("empty"));
    // The caller's default must not appear here: a stored empty string counts as a value, unlike
    // an absent key.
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

    // Reopening checks that the deletion reached the file and did not just empty the values in
    // memory. The write after it shows that the store is still usable.
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(SavedStore::all().empty());
    SavedStore::setInt("FirstTimeFlag", 1);
    EXPECT_EQ(SavedStore::getInt("FirstTimeFlag"), 1);
}

TEST_F(SavedStoreTest, DumpListsEveryValueSortedByKeyWithItsKind) {
    ASSERT_TRUE(SavedStore::open(path));
    // The keys go in out of order. BestTime_1 is a prefix of BestTime_10 and so sorts before it,
    // although it is written later than PlayerName.
    SavedStore::setString("PlayerName", "Ana");
    SavedStore::setFloat("BestTime_1", 61.25f);
    SavedStore::setInt("GameType", 3);
    SavedStore::setInt("BestTime_10", -1);

    const auto entries = SavedStore::all();
    // Has to be fatal, because the loop below indexes entries by the length of the expected list.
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
    // The refusal must name the key in the log and leave 30 in place, in the file as well, which
    // the reopen proves.
    SavedStore::setFloat("BestTime_2", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.contains("BestTime_2"));
    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getFloat("BestTime_2"), 30.0f);
}

// The child writes, then is killed the instant the call returns: the value must already be on disk.
TEST_F(SavedStoreTest, AWriterKilledRightAfterAWriteLosesNothing) {
    // An ASSERT inside a helper only returns from that helper; this wrapper makes its failure end
    // the test too. The lambda captures nothing, as it must to convert to the plain function
    // pointer killedRightAfter takes.
    ASSERT_NO_FATAL_FAILURE(killedRightAfter([] {
        for (int i = 1; i <= 50; ++i) SavedStore::setInt("Counter", i);
        SavedStore::setString("PlayerName", "Killed");
        SavedStore::setInt("TotalCoins", 250);
    }));
    EXPECT_EQ(SavedStore::getInt("Counter"), 50);
    EXPECT_EQ(SavedStore::getString("PlayerName"), "Killed");
    // The helper stored 100 before the fork, so 250 can only come from the child's last write.
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 250);
}

// Values written together are on disk, every one, when the call returns; a key given twice
// keeps its later value, as two single writes would.
TEST_F(SavedStoreTest, ValuesWrittenTogetherAreAllOnDiskWhenTheWriterIsKilledRightAfter) {
    ASSERT_NO_FATAL_FAILURE(killedRightAfter([] {
        std::vector<std::pair<std::string, std::int32_t>> values;
        for (int i = 1; i <= 90; ++i) values.emplace_back("LevelRank_" + std::to_string(i), -i);
        // LevelRank_1 is already in the list with -1, from i = 1. This later pair must win, so the
        // stored value is 0.
        values.emplace_back("LevelRank_1", 0);
        values.emplace_back("TotalCoins", 250);
        SavedStore::setInts(values);
    }));
    // The default of 7 tells a stored 0 from a missing key, which would otherwise look the same.
    EXPECT_EQ(SavedStore::getInt("LevelRank_1", 7), 0);
    EXPECT_EQ(SavedStore::getInt("LevelRank_2"), -2);
    EXPECT_EQ(SavedStore::getInt("LevelRank_90"), -90);
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 250);
}

// A group the disk cannot take leaves none of its values in the file (no half-made first run),
// while the run goes on with all of them in memory.
TEST_F(SavedStoreTest, ValuesWrittenTogetherThatTheDiskRefusesLeaveNoneOfThemOnDisk) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("TotalCoins", 100);
    SavedStore::close();
    const std::string storePath = path;
    constexpr int COUNT = 20000;  // far more than the file may grow by
    // The file size limit holds for a whole process, so it is set in the child and does not touch
    // the test run. Each line written to `out` as name=value is read back below with
    // report.at(name).
    const test_support::Report report = test_support::runBound(dir, [&](std::ostream& out) {
        openWithNoRoomToGrow(storePath);
        std::vector<std::pair<std::string, std::int32_t>> values;
        for (int i = 1; i <= COUNT; ++i) values.emplace_back("Rank_" + std::to_string(i), i);
        // This value would fit on the disk by itself. It shares the group's fate, so the file must
        // keep the 100 saved earlier while memory shows 5.
        values.emplace_back("TotalCoins", 5);
        SavedStore::setInts(values);
        out << "saving=" << SavedStore::savingNotice() << "\n";
        out << "notice=" << SavedStore::lastRecoveryNotice() << "\n";
        out << "last=" << SavedStore::getInt("Rank_" + std::to_string(COUNT)) << "\n";
        out << "coins=" << SavedStore::getInt("TotalCoins") << "\n";
        SavedStore::close();
    });
    EXPECT_NE(report.at("saving").find("saved as soon as"), std::string::npos)
        << report.at("saving");
    EXPECT_NE(report.at("notice").find("saved as soon as"), std::string::npos)
        << report.at("notice");
    EXPECT_EQ(report.at("last"), std::to_string(COUNT));
    EXPECT_EQ(report.at("coins"), "5");

    ASSERT_TRUE(SavedStore::open(path));
    // The parent has no size limit and reads what the child left. The old 100 and the missing
    // Rank_1, the first of the group, show that no early part of the group was kept.
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 100);
    EXPECT_FALSE(SavedStore::hasKey("Rank_1"));
    EXPECT_TRUE(movedAsideFiles().empty());
}

// Anything that is not a readable store is moved aside, kept byte for byte, and a fresh store used.
class SavedStoreRecoveryTest : public SavedStoreTest,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    // Builds the file for the current kind and returns its bytes, for comparison with the copy
    // moved aside. The helpers it calls return void because ASSERT macros need that, so a failure
    // inside them does not stop this function. A kind that matches no branch makes no file, and
    // the caller's is_regular_file check catches it.
    std::string makeBadFile() {
        const std::string kind = GetParam();
        if (kind == "garbage") {
            std::string bytes;
            // A fixed pattern, so that each run tests the same bytes: 11, 48, 85 and so on,
            // repeating every 256 bytes.
            for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
            writeBytes(bytes);
        } else if (kind == "text") {
            writeBytes("GameType=3\nSelectedLevel=7\n");
        } else if (kind == "foreign database") {
            makeDatabase(
                "CREATE TABLE scores (name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('a', 1);");
        } else if (kind == "wrong columns") {
            // The table has the name the store uses but other columns, so looking for the name
            // alone would accept this file.
            makeDatabase("CREATE TABLE progress (id INTEGER, data BLOB);");
        } else if (kind == "damaged store") {
            makeDamagedStore();
        } else if (kind == "unsupported format header") {
            makeStoreWithByte(UNSUPPORTED_FORMAT_OFFSET, 7);
        } else if (kind == "read-only header") {
            makeStoreWithByte(WRITE_VERSION_OFFSET, 7);
        } else if (kind == "zero-length file") {
            writeBytes("");
        } else if (kind == "one byte") {
            writeBytes("S");
        } else if (kind == "cut in the header") {
            makeRealStore();
            // SQLite's file header takes 100 bytes, so 50 leaves half of it.
            writeBytes(readBytes(path).substr(0, 50));
        } else if (kind == "cut after the first page") {
            makeRealStore();
            // Keeps the header and the schema on page one, while the pages they refer to are gone.
            writeBytes(readBytes(path).substr(0, 4096));
        }
        return readBytes(path);
    }

    // A real store of 400 keys over several pages, closed cleanly. The keys go in as one
    // transaction: through the store every write waits for the disk.
    void makeRealStore() {
        // The store creates the file itself, so the table is the real one and not a copy of its
        // definition that could drift apart from it.
        ASSERT_TRUE(SavedStore::open(path));
        SavedStore::setInt("GameType", 1);
        SavedStore::close();
        // The 400 rows join the GameType row, which makes 401. The kind is written as 'string', so
        // the store can read them as its own.
        std::string sql = "BEGIN;";
        for (int i = 0; i < 400; ++i)
            sql += "INSERT INTO progress VALUES ('Key" + std::to_string(i) + "', 'string', '" +
                   std::string(40, 'v') + "');";
        sql += "COMMIT;";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // If the file uses a write-ahead log, closing the last connection folds that log into the
        // main file, so reading the bytes of `path` afterwards gets the rows too.
        sqlite3_close(db);
    }

    // Changes one byte of an otherwise sound store, so the case turns on that header field alone.
    // The offset must lie inside the file.
    void makeStoreWithByte(std::size_t offset, char value) {
        makeRealStore();
        std::string bytes = readBytes(path);
        bytes[offset] = value;
        writeBytes(bytes);
    }

    // Header bytes: the schema format (above 4 is "unsupported file format") and the write
    // version (above 2 makes SQLite open the file read-only, dropping every write).
    static constexpr std::size_t UNSUPPORTED_FORMAT_OFFSET = 47;
    // This field is a single byte. The schema format is a four-byte number with its highest byte
    // first, so the offset 47 above is its lowest byte and writing 7 there gives the value 7.
    static constexpr std::size_t WRITE_VERSION_OFFSET = 18;

    // Runs the SQL through SQLite directly, giving a valid database that the store did not make.
    void makeDatabase(const char* sql) const {
        fs::create_directories(fs::path(path).parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A real store whose table pages were overwritten.
    void makeDamagedStore() {
        makeRealStore();
        std::string bytes = readBytes(path);
        // Makes sure the file is longer than three pages of 4096 bytes, so that the overwriting
        // below hits several pages.
        ASSERT_GT(bytes.size(), 3 * 4096u);
        // Starts after page one. The header and schema stay intact, so the file still looks like a
        // store until its table pages are read.
        for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_P(SavedStoreRecoveryTest, BadFileIsMovedAsideAndAFreshStoreWorks) {
    const std::string original = makeBadFile();
    ASSERT_TRUE(fs::is_regular_file(path));

    // Must exist before open(), since the message naming the moved file is logged during that
    // call.
    eng::ScopedLogCapture log;
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::isOpen());

    const auto moved = movedAsideFiles();
    ASSERT_EQ(moved.size(), 1u);
    // Comparing inside EXPECT_TRUE prints the message on a mismatch, where EXPECT_EQ would print
    // both files' binary contents.
    EXPECT_TRUE(readBytes(moved[0]) == original) << "the old file must be kept as it was";
    EXPECT_TRUE(log.contains(moved[0].string())) << "the log must name the moved file";
    EXPECT_NE(SavedStore::lastRecoveryNotice().find(moved[0].string()), std::string::npos);

    EXPECT_TRUE(SavedStore::all().empty());
    SavedStore::setInt("GameType", 2);
    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getInt("GameType"), 2);
    // The notice belongs to the open that moved the file. The second open finds a good store, so
    // it reports nothing and moves nothing, and the count stays at one.
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
    EXPECT_EQ(movedAsideFiles().size(), 1u);
}

// GoogleTest does not accept spaces in parameter names, so kinds such as "foreign database" are
// passed through case_names::identifier.
INSTANTIATE_TEST_SUITE_P(BadFiles, SavedStoreRecoveryTest,
                         ::testing::Values("garbage", "text", "foreign database", "wrong columns",
                                           "damaged store", "unsupported format header",
                                           "read-only header", "one byte", "cut in the header",
                                           "cut after the first page"),
                         [](const auto& info) { return case_names::identifier(info.param); });

// An empty file holds nothing to lose: it is what a first start killed before its first write
// leaves behind, and the next start takes it as the fresh store it was to be, without a word.
TEST_F(SavedStoreTest, AnEmptyFileLeftByAKilledFirstStartIsAFreshStoreWithoutAWord) {
    writeBytes("");
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty()) << SavedStore::lastRecoveryNotice();
    EXPECT_TRUE(movedAsideFiles().empty());
    SavedStore::setInt("GameType", 2);
    ASSERT_TRUE(reopen());
    EXPECT_EQ(SavedStore::getInt("GameType"), 2);
}

// Another copy of the game holds the store. What this copy sees of the file (a store, one
// being made, one half written) is the other copy's business: nothing is judged damaged,
// nothing is written, and the player is told this copy does not save.
class SecondCopyTest : public SavedStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SecondCopyTest, PlaysInMemoryFromTheSavedValuesAndLeavesTheFileAlone) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("TotalCoins", 100);
    SavedStore::close();
    const std::string kind = GetParam();
    // The two lines here spoil the file for their own kind. For "saved store" neither applies, and
    // the file keeps its value of 100.
    if (kind == "being made") writeBytes("");
    if (kind == "half written") writeBytes(readBytes(path).substr(0, 40));
    const std::string before = readBytes(path);
    // A flock lock belongs to the open file description, not to the process. A second descriptor
    // opened here therefore conflicts with the store's own, and this test can play the other copy
    // without starting one.
    const int otherCopy = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(otherCopy, 0);
    // LOCK_NB makes a lock that is still held fail at once instead of hanging the test.
    ASSERT_EQ(::flock(otherCopy, LOCK_EX | LOCK_NB), 0);

    EXPECT_FALSE(SavedStore::open(path));
    EXPECT_NE(SavedStore::lastRecoveryNotice().find("Another copy of the game is running"),
              std::string::npos)
        << SavedStore::lastRecoveryNotice();
    // The other two kinds have no complete file to read a value from, so only this one can show
    // the saved 100.
    if (kind == "saved store") {
        EXPECT_EQ(SavedStore::getInt("TotalCoins"), 100);
    }
    SavedStore::setInt("TotalCoins", 5);
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 5);
    SavedStore::close();
    // Compared after close(), so that a late write while closing would show up as well.
    EXPECT_EQ(readBytes(path), before);
    EXPECT_TRUE(movedAsideFiles().empty());
    ::close(otherCopy);

    // Once the other copy has gone, this one is the writer.
    ASSERT_TRUE(SavedStore::open(path));
    // Checks for this one text and not for an empty notice: the half-written file is now this
    // copy's to judge, and opening it may bring a recovery notice.
    EXPECT_EQ(SavedStore::lastRecoveryNotice().find("Another copy"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, SecondCopyTest,
                         ::testing::Values("saved store", "being made", "half written"),
                         [](const auto& info) { return case_names::identifier(info.param); });

// Both recoveries come within moments of each other, so a name taken from the clock in whole
// seconds could repeat, and renaming onto an existing file replaces it. Two files must be left.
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
    // Two rows fail for different reasons: 'colour' is not a kind the store writes, and 5000000000
    // is stored as an int but exceeds the largest 32-bit value, 2147483647.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO progress VALUES ('Odd', 'colour', 'red');"
                           "INSERT INTO progress VALUES ('Huge', 'int', 5000000000);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    eng::ScopedLogCapture log;
    ASSERT_TRUE(SavedStore::open(path));
    // Single bad rows are no reason to move the whole store aside: GameType still reads as 1, and
    // the bad rows are only named in the log.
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
    // GameType, Odd and Huge make three, so opening and closing the store removed neither bad row.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SavedStoreTest, WithoutAnOpenStoreValuesLiveInMemoryAndItIsLoggedOnce) {
    eng::ScopedLogCapture log;
    // SetUp closed the store, so none is open. isOpen() must still say so after the write below,
    // although values are then being held in memory.
    EXPECT_FALSE(SavedStore::isOpen());
    SavedStore::setInt("GameType", 4);
    EXPECT_EQ(SavedStore::getInt("GameType"), 4);
    EXPECT_EQ(SavedStore::getString("Missing", "d"), "d");
    EXPECT_FALSE(SavedStore::isOpen());
    int notices = 0;
    // Each matching line adds one, as the comparison yields true. One write and two reads must
    // together log the notice once.
    for (const auto& line : log.lines())
        notices += line.find("no store is open") != std::string::npos;
    EXPECT_EQ(notices, 1);

    // Opening a real store replaces the stand-in; its values are not carried over.
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_FALSE(SavedStore::hasKey("GameType"));
}

TEST_F(SavedStoreTest, OpenFailsCleanlyWhenTheFolderCannotBeMade) {
    // Puts an ordinary file where the blocked path needs a folder, so creating the folders has to
    // fail.
    writeBytes("");
    const std::string blocked = path + "/inner/progress.db";  // parent is a file
    eng::ScopedLogCapture log;
    EXPECT_FALSE(SavedStore::open(blocked));
    EXPECT_FALSE(SavedStore::isOpen());
    EXPECT_FALSE(log.lines().empty());
    SavedStore::setInt("GameType", 1);  // falls back, does not crash
    EXPECT_EQ(SavedStore::getInt("GameType"), 1);
    EXPECT_NE(SavedStore::lastRecoveryNotice().find("cannot be saved"), std::string::npos);
}

// Where the store cannot be written at all, the run goes on in memory from the saved values,
// the player is told why, and nothing on disk changes.
class SavedStoreUnwritableTest : public SavedStoreTest,
                                 public ::testing::WithParamInterface<const char*> {
  protected:
    // Sets the case up; returns the text the notice must contain.
    std::string makeUnwritable() {
        const std::string kind = GetParam();
        const fs::path folder = fs::path(path).parent_path();
        if (kind == "read-only file" || kind == "read-only folder") {
            saveValues();
            // Takes the write bits from owner, group and others but keeps the read bits, so the
            // saved values can still be loaded. Either the file or its folder is changed, never
            // both.
            fs::permissions(
                kind == "read-only file" ? fs::path(path) : folder,
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
            return "cannot be written";
        }
        if (kind == "folder in its place") {
            // Makes a folder at the very path where the database file should be.
            fs::create_directories(path);
            return "is a folder";
        }
        if (kind == "unwritable data folder") {
            // Unlike "read-only folder", this folder holds no saved file, so the run starts from
            // defaults.
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
            return "cannot be written";
        }
        // The remaining kind. The store's folder, `locked`, does not exist, and its parent loses
        // write permission below, so open() cannot create it. The new `path` must be set before
        // the caller copies it for the child.
        path = (folder / "locked" / "progress.db").string();
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        return "cannot be made";
    }

    void saveValues() {
        ASSERT_TRUE(SavedStore::open(path));
        SavedStore::setInt("GameType", 3);
        SavedStore::setString("PlayerName", "Ana");
        SavedStore::close();
    }

    // Maps each path to its bytes, or to a marker for a folder, so comparing two maps reveals a
    // file that was added, removed or changed.
    std::map<std::string, std::string> folderContents() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            files[entry.path().string()] =
                entry.is_regular_file() ? readBytes(entry.path()) : "<folder>";
        return files;
    }

    // Gives the folders back their permissions first, since entries cannot be deleted from a
    // folder without write permission. The base TearDown then closes the store and removes
    // everything.
    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
        SavedStoreTest::TearDown();
    }
};

TEST_P(SavedStoreUnwritableTest, RunGoesOnInMemoryTellsWhyAndChangesNothingOnDisk) {
    const std::string reason = makeUnwritable();
    // True for the two kinds that called saveValues(). For the others there is a folder or nothing
    // at `path`, so 0 and an empty name are expected.
    const bool hadValues = fs::is_regular_file(path);
    const auto before = folderContents();
    const std::string storePath = path;
    const test_support::Report report = test_support::runBound(dir, [&](std::ostream& out) {
        out << "opened=" << SavedStore::open(storePath) << "\n";
        out << "isOpen=" << SavedStore::isOpen() << "\n";
        out << "notice=" << SavedStore::lastRecoveryNotice() << "\n";
        out << "GameType=" << SavedStore::getInt("GameType") << "\n";
        out << "PlayerName=" << SavedStore::getString("PlayerName") << "\n";
        SavedStore::setInt("TotalCoins", 250);
        out << "TotalCoins=" << SavedStore::getInt("TotalCoins") << "\n";
        SavedStore::close();
    });
    // The stream prints a bool as 0 or 1, so "0" here means that open() returned false.
    EXPECT_EQ(report.at("opened"), "0");
    EXPECT_EQ(report.at("isOpen"), "0");
    const std::string& notice = report.at("notice");
    EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
    EXPECT_NE(notice.find(reason), std::string::npos) << notice;
    EXPECT_EQ(report.at("GameType"), hadValues ? "3" : "0") << "the saved values are read";
    EXPECT_EQ(report.at("PlayerName"), hadValues ? "Ana" : "");
    EXPECT_EQ(report.at("TotalCoins"), "250") << "the run keeps its values in memory";
    // The snapshot is compared after the child has closed its store, so files left behind by
    // closing would count too.
    EXPECT_TRUE(folderContents() == before) << "nothing on disk may change, not even a journal";
}

INSTANTIATE_TEST_SUITE_P(Places, SavedStoreUnwritableTest,
                         ::testing::Values("read-only file", "read-only folder",
                                           "folder in its place", "unwritable data folder",
                                           "data folder that cannot be made"),
                         [](const auto& info) { return case_names::identifier(info.param); });

// The disk refuses a write mid-run (here: past the process's file size limit, as on a full
// disk): the run keeps every value in memory and says so; what was saved before is intact.
TEST_F(SavedStoreTest, AWriteTheDiskRefusesKeepsTheRunGoingAndTheSavedValues) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("TotalCoins", 100);
    SavedStore::close();
    const std::string storePath = path;
    const test_support::Report report = test_support::runBound(dir, [&](std::ostream& out) {
        openWithNoRoomToGrow(storePath);
        // One value of 1048576 bytes, far more than the small store may grow by.
        SavedStore::setString("Big", std::string(1 << 20, 'x'));
        out << "saving=" << SavedStore::savingNotice() << "\n";
        out << "notice=" << SavedStore::lastRecoveryNotice() << "\n";
        out << "Big=" << SavedStore::getString("Big").size() << "\n";
        // A small write after the refusal must be readable in this run as well, yet it is expected
        // to be missing from the file below.
        SavedStore::setInt("After", 7);
        out << "After=" << SavedStore::getInt("After") << "\n";
        SavedStore::close();
    });
    EXPECT_NE(report.at("saving").find("saved as soon as"), std::string::npos)
        << report.at("saving");
    EXPECT_NE(report.at("notice").find("saved as soon as"), std::string::npos)
        << report.at("notice");
    EXPECT_EQ(report.at("Big"), std::to_string(1 << 20));
    EXPECT_EQ(report.at("After"), "7");

    // Opened in the parent, where the limit does not hold. An empty notice shows that the refused
    // write left the file sound.
    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_TRUE(SavedStore::lastRecoveryNotice().empty());
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 100);
    EXPECT_FALSE(SavedStore::hasKey("Big"));
    EXPECT_FALSE(SavedStore::hasKey("After"));
    EXPECT_TRUE(movedAsideFiles().empty());
}

struct RoomBackCase {
    const char* name;
    bool byAWrite;  // else by a retry with nothing new to write (a screen's, or leaving)
};
std::string caseName(const RoomBackCase& c) {
    return c.name;
}
// GoogleTest finds this function by the argument's type and prints the case name with it;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const RoomBackCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomBackTest : public SavedStoreTest, public ::testing::WithParamInterface<RoomBackCase> {};

// Values a full disk refused wait in memory; once there is room again in the same run they
// are saved, and the notice goes.
TEST_P(RoomBackTest, ValuesRefusedWhileTheDiskWasFullAreSavedOnceThereIsRoom) {
    ASSERT_TRUE(SavedStore::open(path));
    SavedStore::setInt("TotalCoins", 100);
    SavedStore::close();
    const std::string storePath = path;
    const bool byAWrite = GetParam().byAWrite;
    const test_support::Report report = test_support::runBound(dir, [&](std::ostream& out) {
        // Passing true leaves the hard limit unlimited, which is what lets the soft limit be
        // raised again further down.
        openWithNoRoomToGrow(storePath, true);
        SavedStore::setString("Big", std::string(1 << 20, 'x'));
        // Replaces a value already on disk while the big one is waiting. The file must end with
        // 150, not the old 100, so changes to existing keys have to wait and be saved too.
        SavedStore::setInt("TotalCoins", 150);
        out << "refused=" << !SavedStore::savingNotice().empty() << "\n";
        const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        // Two ways to the same end: a write of a new value must carry the waiting ones along, and
        // a retry must save them with nothing new to write.
        if (byAWrite)
            SavedStore::setInt("After", 7);
        else
            SavedStore::retryPending();
        out << "saving=" << SavedStore::savingNotice() << "\n";
        // Not closed (closing tries once more): what is on disk now is what was saved.
    });
    EXPECT_EQ(report.at("refused"), "1");
    EXPECT_EQ(report.at("saving"), "");

    ASSERT_TRUE(SavedStore::open(path));
    EXPECT_EQ(SavedStore::getInt("TotalCoins"), 150);
    EXPECT_EQ(SavedStore::getString("Big").size(), std::size_t{1} << 20);
    // The retry case never sets After, so it reads as the default 0.
    EXPECT_EQ(SavedStore::getInt("After"), byAWrite ? 7 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoomBackTest,
                         ::testing::Values(RoomBackCase{"ByTheNextWrite", true},
                                           RoomBackCase{"ByARetry", false}),
                         case_names::ByCaseName());

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The text is copied because the pointer from getenv may no longer be valid once setenv or
        // unsetenv has changed the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value asks for the variable to be unset, which differs from setting it to an
        // empty string.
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
    // Keeps the pointer, not a copy, so the name must outlive the object. The string literals used
    // below do.
    const char* name_;
    // Empty when the variable was not set before, in which case the destructor unsets it instead
    // of setting it to "".
    std::optional<std::string> old_;
};

TEST(SavedStoreDefaultPath, FollowsXdgDataHomeElseHome) {
    // Lives for the whole test, while each XDG_DATA_HOME below is put back at the end of its own
    // block, so the three cases do not affect one another.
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
        // A relative path is ignored and the result is the same as with the variable unset, so the
        // store's place does not depend on the current folder.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(SavedStore::defaultPath(), "/home/rider/.local/share/throttle-rush/progress.db");
    }
}

}  // namespace
