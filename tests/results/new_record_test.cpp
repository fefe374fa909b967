// "New record!" on both end screens: announced only when the race beat the level's record of
// its game type (a first finish counts, a damaged saved record counts as none), never after a
// ride that sets no record, and sprung in to its full size.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../case_names.h"
#include "completion_fixture.h"
#include "platform/tween.h"
#include "progress/level_flow.h"
#include "progress/records.h"
#include "results/race_completed_stats.h"
#include "results/record_line.h"

namespace tr::test {
namespace {

constexpr float RACE_SECONDS = 70;
constexpr int LEVEL = 2;
constexpr int BADGE_STAGE_FRAME_LIMIT = 600;

struct AnnounceCase {
    const char* name;
    bool boardFlow;
    GameType gameType;
    Outcome reached;
    int rank;
    // The kept time, relative to the race's (negative: faster); none for no record.
    std::optional<float> keptOffset;
    // A kept score (the board flow scores every race); none for no record.
    std::optional<int> keptScore;
    bool announced;
};
std::string caseName(const AnnounceCase& c) {
    return c.name;
}
void PrintTo(const AnnounceCase& c, std::ostream* os) {
    *os << c.name;
}

class NewRecord : public CompletionRace, public ::testing::WithParamInterface<AnnounceCase> {
  protected:
    // Runs the results sequence to its medal, where the announcement comes.
    void reachMedal() {
        for (int i = 0; i < BADGE_STAGE_FRAME_LIMIT; ++i) {
            const RaceCompletedStats* stats = RaceCompletedStats::agent;
            if (stats && stats->animationFlag >= RaceCompletedStats::STAGE_BADGE) return;
            engine->step();
        }
        FAIL() << "the results sequence never reached its medal";
    }
};

TEST_P(NewRecord, IsAnnouncedOnlyWhenTheRaceBeatTheRecord) {
    const AnnounceCase& c = GetParam();
    if (c.boardFlow) chooseLevelFlow(LevelFlow::Board);
    if (c.keptOffset)
        eng::SavedStore::setFloat(recordTimeKey(c.gameType, LEVEL), RACE_SECONDS + *c.keptOffset);
    if (c.keptScore) eng::SavedStore::setInt(recordScoreKey(c.gameType, LEVEL), *c.keptScore);
    finish(c.gameType, LEVEL, c.reached, c.rank, RACE_SECONDS);
    if (c.boardFlow) reachMedal();
    const eng::GameObject& banner = object("NewRecord");
    EXPECT_EQ(banner.activeInHierarchy(), c.announced);
    EXPECT_EQ(banner.getComponent<eng::Label>()->text, NEW_RECORD_TEXT);
    if (!c.announced) return;
    EXPECT_LT(banner.transform.localScale.x, 1) << "it springs in rather than stands";
    engine->runSeconds(NEW_RECORD_POP_SECONDS + 0.1f);
    EXPECT_FLOAT_EQ(banner.transform.localScale.x, 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothEndScreens, NewRecord,
    ::testing::Values(AnnounceCase{"CompletionFirstFinishOfTheLevel", false, GameType::Rally,
                                   Outcome::Finished, 2, std::nullopt, std::nullopt, true},
                      AnnounceCase{"CompletionFasterThanTheKeptTime", false, GameType::Rally,
                                   Outcome::Finished, 1, 5.0f, std::nullopt, true},
                      AnnounceCase{"CompletionSlowerThanTheKeptTime", false, GameType::Rally,
                                   Outcome::Finished, 1, -5.0f, std::nullopt, false},
                      AnnounceCase{"CompletionDamagedKeptTimeIsBeaten", false, GameType::Rally,
                                   Outcome::Finished, 3, -RACE_SECONDS - 1, std::nullopt, true},
                      AnnounceCase{"CompletionOffThePodiumSetsNone", false, GameType::Rally,
                                   Outcome::Finished, 5, std::nullopt, std::nullopt, false},
                      AnnounceCase{"CompletionPoliceChaseWonFirstTime", false, GameType::HP,
                                   Outcome::TargetWon, 1, std::nullopt, std::nullopt, true},
                      AnnounceCase{"CompletionPoliceChaseBustedSetsNone", false, GameType::HP,
                                   Outcome::Busted, 1, std::nullopt, std::nullopt, false},
                      AnnounceCase{"ResultsFirstFinishOfTheLevel", true, GameType::Rally,
                                   Outcome::Finished, 2, std::nullopt, std::nullopt, true},
                      AnnounceCase{"ResultsNeitherTimeNorScoreBeaten", true, GameType::Rally,
                                   Outcome::Finished, 1, -5.0f, RECORD_SCORE_MAX, false},
                      AnnounceCase{"ResultsHigherScoreAloneIsARecord", true, GameType::Rally,
                                   Outcome::Finished, 1, -5.0f, 1, true},
                      AnnounceCase{"ResultsOffThePodiumSetsNone", true, GameType::Rally,
                                   Outcome::Finished, 6, std::nullopt, std::nullopt, false}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
