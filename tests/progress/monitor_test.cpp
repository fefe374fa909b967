/*
 * Checks the draw of the fifteen rivals a player races against. Monitor::shufflePlayerIndexes
 * picks indexes into the name roster, logs them and saves them as text;
 * Monitor::getSelectedPlayersIndexes reads that text back and draws again when it is malformed. An
 * index stands for a name and also, modulo 16, for a flag, so a draw has to keep both distinct and
 * avoid the player's own flag. The store and the random generator are static, so the fixture opens
 * a store in a new temporary directory and sets the seed before each test.
 */
#include "progress/monitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include "../case_names.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace {

namespace fs = std::filesystem;
using eng::SavedStore;
using tr::Monitor;

// Spelled out here so that the tests can write and read the saved text directly, without going
// through Monitor.
constexpr char SELECTION_KEY[] = "SelectedPlayerNameIndexes";

class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/monitor_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_TRUE(SavedStore::open((dir / "progress.db").string()));
        eng::Random::seed(eng::Random::DEFAULT_SEED);
    }
    void TearDown() override {
        // The store is closed first, so that its file is no longer in use when the directory is
        // removed.
        SavedStore::close();
        fs::remove_all(dir);
    }

    static std::string savedText() { return SavedStore::getString(SELECTION_KEY); }

    fs::path dir;
};

// Checks a selection against the draw's guarantees for the given player flag (1-based).
void expectValidSelection(const std::vector<int>& indexes, int selectedFlag) {
    ASSERT_EQ(indexes.size(), 15u);
    std::set<int> residues;
    // The saved flag counts from 1 and residues from 0: flag 5 bars residue 4, that is indexes 4,
    // 20, 36 and so on. A flag outside 1 to 16 gives -1, which no index in range can match. The
    // range is tested before the subtraction, so INT_MIN does not overflow.
    const int playerResidue = selectedFlag >= 1 && selectedFlag <= 16 ? selectedFlag - 1 : -1;
    for (int index : indexes) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 100);
        residues.insert(index % 16);
        EXPECT_NE(index % 16, playerResidue) << "a rival took the player's flag";
    }
    // With a valid player flag, fifteen of the sixteen flags remain, so each of them must be used
    // exactly once.
    EXPECT_EQ(residues.size(), 15u) << "two rivals share a flag";
}

// A drawn field: the above, and no name twice (the roster repeats a few names).
void expectDrawnSelection(const std::vector<int>& indexes, int selectedFlag) {
    expectValidSelection(indexes, selectedFlag);
    // Distinct flags do not rule out a shared name: indexes 1 and 47 hold the same name but have
    // residues 1 and 15.
    std::set<std::string> names;
    for (int index : indexes) names.insert(Monitor::playerNames[static_cast<size_t>(index)]);
    EXPECT_EQ(names.size(), indexes.size()) << "two rivals share a name";
}

// Rebuilds the text as a draw saves it, with a semicolon after the last number too.
std::string joined(const std::vector<int>& indexes) {
    std::string text;
    for (int i : indexes) text += std::to_string(i) + ";";
    return text;
}

TEST(MonitorRoster, HasOneHundredShortNamesWithRepeatsOnlyAtTheKnownPlaces) {
    const auto& names = Monitor::playerNames;
    // Later lines index the roster up to 94, so a wrong size has to end the test here.
    ASSERT_EQ(names.size(), 100u);
    for (const auto& name : names) {
        EXPECT_GE(name.size(), 3u) << name;
        EXPECT_LE(name.size(), 9u) << name;
    }
    struct Repeat {
        int index;
        int firstIndex;
    };
    const Repeat repeats[] = {{17, 1}, {47, 1}, {94, 1}, {12, 0}, {50, 13}};
    for (const auto& r : repeats) {
        EXPECT_EQ(names[r.index], names[r.firstIndex]) << "index " << r.index;
        // The search finds the earliest occurrence, which proves that firstIndex is not itself a
        // repeat of an older entry.
        const auto first = std::find(names.begin(), names.end(), names[r.index]) - names.begin();
        EXPECT_EQ(first, r.firstIndex) << "index " << r.index;
    }
    // Five entries repeat an earlier name, which leaves 95 different names out of 100.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 95u);
}

// "SelectedFlag" values: unset, the ends of 1..16, the usual default, and out-of-range values
// down to the ends of a saved int, which must not overflow the draw.
class MonitorDrawTest : public MonitorTest, public ::testing::WithParamInterface<int> {};

TEST_P(MonitorDrawTest, DrawGivesDistinctFlagsAndNamesAvoidingThePlayersFlagAndSavesThem) {
    const int selectedFlag = GetParam();
    SavedStore::setInt("SelectedFlag", selectedFlag);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        eng::Random::seed(seed);
        // A new capture for each seed keeps the log check below from matching a line of an earlier
        // draw.
        eng::ScopedLogCapture log;
        Monitor::shufflePlayerIndexes();

        const std::string text = savedText();
        EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 15) << text;
        // Calling back() on an empty string is undefined, so an empty text ends the test before
        // the next check.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), ';') << text;
        EXPECT_TRUE(log.contains("selectedIndexStr: " + text));

        const std::vector<int> indexes = Monitor::getSelectedPlayersIndexes();
        expectDrawnSelection(indexes, selectedFlag);
        EXPECT_EQ(joined(indexes), text) << "read must return the saved order";
        // Stops at the first failing seed, so one fault is not reported up to 200 times.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerFlags, MonitorDrawTest,
                         ::testing::Values(0, 1, 2, 16, 17, -5, INT_MIN, INT_MAX),
                         [](const auto& info) {
                             // GoogleTest does not accept a minus sign in a test name, so values
                             // such as -5 cannot be appended as they are.
                             return "SelectedFlag" + case_names::number(info.param);
                         });

TEST_F(MonitorTest, DrawIsReproducibleFromTheSeed) {
    SavedStore::setInt("SelectedFlag", 2);
    eng::Random::seed(99);
    Monitor::shufflePlayerIndexes();
    const std::string first = savedText();
    eng::Random::seed(99);
    Monitor::shufflePlayerIndexes();
    EXPECT_EQ(savedText(), first);
}

TEST_F(MonitorTest, ValidSavedSelectionIsReturnedUnchangedOnEveryRead) {
    // The last semicolon may be missing, and whatever follows the fifteenth number is ignored,
    // even "junk". Reading does not apply the draw's flag rule: in the first row 37 and 5 share
    // residue 5 and are still returned.
    const struct {
        const char* saved;
        std::vector<int> expected;
    } cases[] = {
        {"37;2;0;99;4;5;6;7;8;9;10;11;12;13;14;",
         {37, 2, 0, 99, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;junk;",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const auto& c : cases) {
        SavedStore::setString(SELECTION_KEY, c.saved);
        eng::ScopedLogCapture log;
        EXPECT_EQ(Monitor::getSelectedPlayersIndexes(), c.expected) << c.saved;
        EXPECT_EQ(Monitor::getSelectedPlayersIndexes(), c.expected) << c.saved;
        EXPECT_EQ(savedText(), c.saved);
        // A draw logs its result, so an empty log shows that neither read drew again.
        EXPECT_TRUE(log.lines().empty()) << c.saved;
    }
}

TEST_F(MonitorTest, MissingOrMalformedSelectionIsRedrawnSavedAndLogged) {
    SavedStore::setInt("SelectedFlag", 5);
    // Each row breaks one of the first fifteen pieces or has too few. The row with an empty piece
    // still contains fifteen numbers, so it shows that an empty piece is refused and not skipped.
    const char* cases[] = {
        "",                                              // never drawn
        "1;2;3;",                                        // too few
        "0;1;2;3;4;5;6;7;8;9;10;11;12;13;",              // 14 numbers
        "0;1;2;x;4;5;6;7;8;9;10;11;12;13;14;",           // not a number
        "0;1;2;3;4;5;6;7;8;9;10;11;12;13;100;",          // past the roster
        "-1;1;2;3;4;5;6;7;8;9;10;11;12;13;14;",          // negative
        "0;1;2;;4;5;6;7;8;9;10;11;12;13;14;15;",         // empty piece
        " 0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;",          // stray space
        "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,",           // wrong separator
        "0;1;2;3;4;5;6;7;8;9;10;11;12;13;99999999999;",  // overflows int
    };
    for (const char* saved : cases) {
        SavedStore::setString(SELECTION_KEY, saved);
        eng::ScopedLogCapture log;
        const std::vector<int> indexes = Monitor::getSelectedPlayersIndexes();
        expectDrawnSelection(indexes, 5);
        // The returned indexes and the saved text must agree, or the next read would give a
        // different field of rivals.
        EXPECT_EQ(savedText(), joined(indexes)) << "the fresh draw must be saved, was: " << saved;
        EXPECT_TRUE(log.contains("malformed")) << saved;
        EXPECT_TRUE(log.contains("selectedIndexStr: " + joined(indexes))) << saved;

        // The log is cleared so that the second read can be shown to be silent: the repaired text
        // is now accepted as it stands.
        log.clear();
        EXPECT_EQ(Monitor::getSelectedPlayersIndexes(), indexes) << "no second redraw";
        EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
