// The race's live labels: what each label number reads (ordinal suffixes, the race clock at
// its ten-minute edge, the zero-filled distance), the zero-fill formats, the real-clock
// throttle of the speed and clock, the nitro count's pop and where it ends, what each game
// type hides, lifts or darkens at start, and the fixed label and the bar marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../case_names.h"
#include "../vehicles/race_fixture.h"
#include "hud/vu_text_updater.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/gradient.h"
#include "ui/vu_bar_updater.h"
#include "ui/vu_label_updater.h"

namespace tr::testing {
namespace {

using case_names::caseName;
using case_names::PrintTo;
using Number = VuTextUpdater::Label;

// A race manager and a bike that never wake, so only their fields count, and live labels on
// objects of their own.
class VuLabels : public RaceFixture {
  protected:
    // The base fixture runs first because it supplies the race that the tests use next to this
    // bike.
    void SetUp() override {
        RaceFixture::SetUp();
        eng::GameObject& holder = eng::createObject("Bike");
        // The holder is switched off before Player is added, so the component joins an inactive
        // object and does not wake. With the two calls swapped it would be added to an active one.
        holder.setActive(false);
        bike = &holder.addComponent<Player>();
        // Code that looks the player up through the static pointer finds the same bike that the
        // tests change through their own member.
        GamePlay::player = bike;
    }

    // Builds one label object with the parts the updaters work on and returns the updater by
    // reference. C defaults to the live label; FixedLabel passes VuLabelUpdater instead. Nothing
    // here runs a frame, so a test can still change position, scale or race state before the
    // label's first one.
    template <class C = VuTextUpdater>
    C& label(int number, const std::string& text = "") {
        eng::GameObject& obj = eng::createObject("Label" + std::to_string(number));
        eng::rectOf(obj);
        obj.addComponent<eng::Label>().text = text;
        obj.addComponent<eng::Outline>().effectColor = GREY_OUTLINE;
        obj.addComponent<Gradient>();
        auto& c = obj.addComponent<C>();
        // The number is assigned after addComponent has returned, so whatever the component does
        // while being added still sees its default number. It is in place by the first frame.
        c.number = number;
        return c;
    }
    // Needs an object that carries a Label, as those from label() do; the result is dereferenced
    // unchecked.
    static std::string textOf(const eng::Component& c) {
        return c.getComponent<eng::Label>()->text;
    }

    // The starting colour of each outline made by label(). OutlineAtStart compares against it to
    // tell an untouched outline from a darkened one.
    static inline const eng::Color GREY_OUTLINE{0, 0, 0, 0.6f};
    Player* bike = nullptr;
};

// ---- what each number reads ----

struct TextCase {
    const char* name;
    int number;
    // Puts the race and the bike into the state whose text is checked; it runs inside the test, on
    // that test's fresh fixture.
    std::function<void(GamePlay&, Player&)> set;
    const char* text;
};

// VuLabels already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second test base.
class LabelText : public VuLabels, public ::testing::WithParamInterface<TextCase> {};

// Asks textFor directly, with no label object and no frame run, so neither the throttle nor the
// work a label does at its start can affect the text.
TEST_P(LabelText, ReadsTheRaceAsTheNumberSays) {
    const TextCase& c = GetParam();
    c.set(*race, *bike);
    // The result is optional and empty for a number without a meaning, so the assertion has to
    // come before the dereference.
    const auto text = VuTextUpdater::textFor(c.number, *race, *bike);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
}

// These helpers return a setter for a TextCase. The value is captured by copy, because the setter
// runs long after the helper's argument is gone.
auto rank(int r) {
    return [r](GamePlay&, Player& b) { b.rank = r; };
}
auto clock(float seconds) {
    return [seconds](GamePlay& g, Player&) { g.setUp({.gameTime = seconds}); };
}
auto gameType(GameType type) {
    return [type](GamePlay& g, Player&) { g.setUp({.gameType = type}); };
}
auto speed(float z) {
    return [z](GamePlay&, Player& b) { b.speed.z = z; };
}

// Some cases worked through: 599.9 seconds are 9 minutes, 59 seconds and nine tenths, so
// "09.59.90". 65.37 seconds read "01.05.30" because the last pair holds whole tenths and a zero.
// Speed counts 90 per unit, so 2 gives 180, 3.05 gives 274.5 cut to 274, and a negative speed
// reads 0. Ranks 11 to 13 take "th" although 21 takes "st" again.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LabelText,
    ::testing::Values(
        TextCase{"SuffixOfRankOneIsSt", Number::RANK_SUFFIX, rank(1), "st"},
        TextCase{"SuffixOfRankTwoIsNd", Number::RANK_SUFFIX, rank(2), "nd"},
        TextCase{"SuffixOfRankThreeIsRd", Number::RANK_SUFFIX, rank(3), "rd"},
        TextCase{"SuffixOfRankElevenIsTh", Number::RANK_SUFFIX, rank(11), "th"},
        TextCase{"SuffixOfRankTwelveIsTh", Number::RANK_SUFFIX, rank(12), "th"},
        TextCase{"SuffixOfRankThirteenIsTh", Number::RANK_SUFFIX, rank(13), "th"},
        TextCase{"SuffixOfRankTwentyOneIsSt", Number::RANK_SUFFIX, rank(21), "st"},
        TextCase{"RankIsThePlainNumber", Number::RANK, rank(12), "12"},
        TextCase{"ClockJustUnderTenMinutes", Number::CLOCK, clock(599.9f), "09.59.90"},
        TextCase{"ClockAtTenMinutes", Number::CLOCK, clock(600), "10.00.00"},
        TextCase{"ClockAtAMinuteAndAHalfOfTenth", Number::CLOCK, clock(65.37f), "01.05.30"},
        TextCase{"ClockAtZero", Number::CLOCK, clock(0), "00.00.00"},
        TextCase{"DistanceIsTruncatedAndZeroFilled", Number::DISTANCE,
                 [](GamePlay&, Player& b) { b.distance = 7.9f; }, "0007 Units"},
        TextCase{"DistanceBeyondFourDigitsIsNotCut", Number::DISTANCE,
                 [](GamePlay&, Player& b) { b.distance = 12345.6f; }, "12345 Units"},
        TextCase{"LapOfTheLapRace", Number::LAP_OR_SMASHES,
                 [](GamePlay& g, Player& b) {
                     g.setUp({.totalLaps = 3});
                     b.lap = 2;
                 },
                 "LAP: 2/3"},
        TextCase{"LapPastTheFinishStaysAtTheLast", Number::LAP_OR_SMASHES,
                 [](GamePlay& g, Player& b) {
                     g.setUp({.totalLaps = 3});
                     // Lap 4 of 3 is the state after crossing the finish; the reading is held at
                     // the total instead of showing "4/3".
                     b.lap = 4;
                 },
                 "LAP: 3/3"},
        TextCase{"SmashesOfTheSmashGame", Number::LAP_OR_SMASHES,
                 [](GamePlay& g, Player&) {
                     // The same label number reads laps in the lap race, so the game type has to
                     // be set along with the two counts.
                     g.setUp({.gameType = GameType::SmashAndCrash,
                              .totalDestroyed = 3,
                              .toBeDestroyed = 10});
                 },
                 "3/10"},
        TextCase{"FieldSizeCountsThePlayer", Number::FIELD_SIZE,
                 [](GamePlay& g, Player&) { g.totalOpponents = 15; }, "/16"},
        TextCase{"NitroCount", Number::NITRO_COUNT,
                 [](GamePlay& g, Player&) { g.setUp({.nitroCount = 2}); }, "2"},
        TextCase{"SpeedOfTwoUnitsIs180", Number::SPEED, speed(2), "180"},
        TextCase{"SpeedIsTruncated", Number::SPEED, speed(3.05f), "274"},
        TextCase{"RollingBackReadsZero", Number::SPEED, speed(-1), "0"},
        TextCase{"CaptionOfTheLapRace", Number::COUNT_CAPTION, gameType(GameType::Rally),
                 "position"},
        TextCase{"CaptionOfTheKnockOut", Number::COUNT_CAPTION, gameType(GameType::KnockOut),
                 "position"},
        TextCase{"CaptionOfThePoliceChase", Number::COUNT_CAPTION, gameType(GameType::HP),
                 "takedowns"},
        TextCase{"CaptionOfTheSmashGame", Number::COUNT_CAPTION, gameType(GameType::SmashAndCrash),
                 "smashes"},
        TextCase{"SavedCaptionOfTheLapRace", Number::SAVED_CAPTION, gameType(GameType::Rally),
                 "saved fuel"},
        TextCase{"SavedCaptionOfTheKnockOut", Number::SAVED_CAPTION, gameType(GameType::KnockOut),
                 "saved fuel"},
        TextCase{"SavedCaptionOfThePoliceChase", Number::SAVED_CAPTION, gameType(GameType::HP),
                 "saved time"},
        TextCase{"SavedCaptionOfTheSmashGame", Number::SAVED_CAPTION,
                 gameType(GameType::SmashAndCrash), "saved time"}),
    case_names::ByCaseName{});

// Checks both halves of the rule: textFor returns no value for 0 and 11, and a live label with
// such a number keeps the text it was built with instead of being blanked.
TEST_F(VuLabels, ANumberWithoutAMeaningLeavesItsTextAlone) {
    EXPECT_FALSE(VuTextUpdater::textFor(0, *race, *bike).has_value());
    EXPECT_FALSE(VuTextUpdater::textFor(11, *race, *bike).has_value());
    auto& unknown = label(11, "scene text");
    run(3);
    EXPECT_EQ(textOf(unknown), "scene text");
}

// ---- zero fill ----

struct FillCase {
    const char* name;
    int n;
    // The expected text of stringIn00xFormat; the next field is that of stringIn00xxxFormat.
    const char* four;
    const char* six;
};

class ZeroFill : public ::testing::TestWithParam<FillCase> {};

// The zeros are counted from the digits alone, and the sign is written after them without taking a
// zero's place. So -9 has one digit, gets three zeros and reads "000-9", five characters wide. A
// number with more digits than the format is left whole: 12345 stays "12345" in the four-digit
// one.
TEST_P(ZeroFill, PadsToFourAndToSixDigitsWithTheSignAfterTheZeros) {
    const FillCase& c = GetParam();
    EXPECT_EQ(VuLabel::stringIn00xFormat(c.n), c.four);
    EXPECT_EQ(VuLabel::stringIn00xxxFormat(c.n), c.six);
}

// The cases sit on both sides of the digit-count steps. INT_MIN is there because its magnitude
// does not fit an int, so code that negates the number to count its digits would overflow.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ZeroFill,
    ::testing::Values(FillCase{"Zero", 0, "0000", "000000"},
                      FillCase{"OneDigit", 7, "0007", "000007"},
                      FillCase{"NegativeOneDigit", -9, "000-9", "00000-9"},
                      FillCase{"TwoDigits", 10, "0010", "000010"},
                      FillCase{"NegativeTwoDigits", -99, "00-99", "0000-99"},
                      FillCase{"ThreeDigits", 999, "0999", "000999"},
                      FillCase{"NegativeThreeDigits", -100, "0-100", "000-100"},
                      FillCase{"FourDigits", 1000, "1000", "001000"},
                      FillCase{"NegativeFourDigits", -1000, "-1000", "00-1000"},
                      FillCase{"FiveDigits", 12345, "12345", "012345"},
                      FillCase{"SixDigits", 100000, "100000", "100000"},
                      FillCase{"LowestInt", INT_MIN, "-2147483648", "-2147483648"}),
    case_names::ByCaseName{});

// ---- throttle ----

struct ThrottleCase {
    const char* name;
    int number;
    // Seconds of real time, compared with gaps in realtimeSinceStartup.
    float period;
    // Moves the figure on for the given frame, so that a refresh has something new to show.
    std::function<void(GamePlay&, Player&, int frame)> change;
};

class RefreshThrottle : public VuLabels, public ::testing::WithParamInterface<ThrottleCase> {};

// Changes the figure before each of 120 frames and notes the real time whenever the text differs
// from the one seen last. The gaps between those times are then held to a lower and an upper
// bound, so a label that refreshes too often fails, and so does one that lags.
TEST_P(RefreshThrottle, AChangingFigureRefreshesAtMostOncePerPeriodOfRealTime) {
    const ThrottleCase& c = GetParam();
    auto& updater = label(c.number);
    std::vector<double> refreshes;
    std::string last = textOf(updater);
    constexpr int FRAMES = 120;
    for (int frame = 0; frame < FRAMES; ++frame) {
        // The change comes before the frame, so the label can pick it up in that same frame.
        c.change(*race, *bike, frame);
        run(1);
        if (textOf(updater) == last) continue;
        last = textOf(updater);
        refreshes.push_back(eng::Time::realtimeSinceStartup);
    }
    // Without two refreshes there is no gap, and both loops below would pass without checking
    // anything.
    ASSERT_GE(refreshes.size(), 2u) << "the label never followed the figure";
    for (size_t i = 1; i < refreshes.size(); ++i)
        EXPECT_GT(refreshes[i] - refreshes[i - 1], c.period)
            << "refreshes at " << refreshes[i - 1] << " and " << refreshes[i];
    // It still keeps up: no gap is much longer than a period and a frame.
    for (size_t i = 1; i < refreshes.size(); ++i)
        EXPECT_LT(refreshes[i] - refreshes[i - 1], c.period + 2 * eng::Time::unscaledDeltaTime);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, RefreshThrottle,
    ::testing::Values(ThrottleCase{"Speed", Number::SPEED, VuTextUpdater::SPEED_INTERVAL,
                                   [](GamePlay&, Player& b, int frame) {
                                       // At 90 per unit the reading climbs by 0.9 a frame.
                                       // Neighbouring frames can truncate to the same number, but
                                       // the figure never rests long enough to look like a slow
                                       // refresh.
                                       b.speed.z = 1 + 0.01f * static_cast<float>(frame);
                                   }},
                      ThrottleCase{"Clock", Number::CLOCK, VuTextUpdater::CLOCK_INTERVAL,
                                   [](GamePlay& g, Player&, int frame) {
                                       // One tenth of a second a frame is the smallest step the
                                       // clock's text can show.
                                       g.setUp({.gameTime = 10 + 0.1f * static_cast<float>(frame)});
                                   }}),
    case_names::ByCaseName{});

// The counterpart of the throttle test: each new nitro count has to be on the label after a single
// frame, where a throttled label would skip some.
TEST_F(VuLabels, AnUnthrottledLabelFollowsEveryFrame) {
    auto& nitro = label(Number::NITRO_COUNT);
    for (int count = 1; count <= 5; ++count) {
        race->setUp({.nitroCount = count});
        run(1);
        EXPECT_EQ(textOf(nitro), std::to_string(count));
    }
}

// ---- the nitro count's pop ----

class NitroPop : public VuLabels {
  protected:
    void SetUp() override {
        VuLabels::SetUp();
        nitro = &label(Number::NITRO_COUNT);
        // The scale is set before the first frame, so it is already there when the label starts.
        // The tests expect each pop to end at it.
        nitro->transform().localScale = ACTUAL;
        race->setUp({.nitroCount = 1});
        run(1);
        // Lets any pop caused by the first reading run out, so a tween seen later belongs to the
        // change the test makes.
        settle();
    }
    // Runs until the object's tweens are over.
    void settle() { run(SETTLE_FRAMES); }
    eng::GameObject& object() const { return nitro->gameObject(); }
    // Has to outlast a pop, since tests expect no tweens to be left after this many frames.
    // Lengthening the pop may mean raising it.
    static constexpr int SETTLE_FRAMES = 30;
    // Deliberately not 1, so a pop that springs back to unit scale instead of the label's own
    // would fail.
    static inline const eng::Vec3 ACTUAL{2, 2, 2};
    VuTextUpdater* nitro = nullptr;
};

// Samples the scale after each frame and keeps the largest. The tight tolerance on the peak means
// that some frame has to end with the label at full size, ACTUAL.x times NITRO_POP.
TEST_F(NitroPop, AChangeGrowsTheLabelHalfAgainAndSpringsItBackToItsScale) {
    race->setUp({.nitroCount = 2});
    float largest = 0;
    for (int i = 0; i < SETTLE_FRAMES; ++i) {
        run(1);
        largest = std::max(largest, object().transform.localScale.x);
    }
    EXPECT_NEAR(largest, ACTUAL.x * VuTextUpdater::NITRO_POP, 1e-4f);
    // With no tween left, the scale read next is the resting one and not a point on the way.
    EXPECT_EQ(eng::Tweens::count(object()), 0);
    const eng::Vec3 end = object().transform.localScale;
    EXPECT_FLOAT_EQ(end.x, ACTUAL.x);
    EXPECT_FLOAT_EQ(end.y, ACTUAL.y);
    EXPECT_FLOAT_EQ(end.z, ACTUAL.z);
}

// The count is written to the label over and over, so this guards against a pop that starts on
// each refresh instead of on a change. The assertions stop at the first bad frame and name it.
TEST_F(NitroPop, AnUnchangedCountNeverReplaysThePop) {
    for (int i = 0; i < 60; ++i) {
        run(1);
        ASSERT_EQ(eng::Tweens::count(object()), 0) << "frame " << i;
        ASSERT_FLOAT_EQ(object().transform.localScale.x, ACTUAL.x) << "frame " << i;
    }
}

TEST_F(NitroPop, AChangeInTheMiddleOfAPopStillEndsAtTheLabelsScale) {
    race->setUp({.nitroCount = 2});
    // Three frames leave the first pop under way, with the scale away from ACTUAL. A second pop
    // that took the current scale as its resting one would leave the label at the wrong size.
    run(3);
    race->setUp({.nitroCount = 3});
    settle();
    EXPECT_EQ(textOf(*nitro), "3");
    EXPECT_EQ(eng::Tweens::count(object()), 0);
    EXPECT_FLOAT_EQ(object().transform.localScale.x, ACTUAL.x);
}

// ---- game types at start ----

struct StartCase {
    const char* name;
    GameType gameType;
    int number;
    bool shown;
    float lift;  // screen pixels up, on the fixture's 720-pixel-high screen
};

// The police chase's clock stands clear of the pop-ups above it: 40 pixels of a 768-high screen.
constexpr float POLICE_CLOCK_LIFT = 37.5f;

class StartByGameType : public VuLabels, public ::testing::WithParamInterface<StartCase> {};

// The game type is set before the label's first frame, because the label settles its visibility
// and place as it starts.
TEST_P(StartByGameType, HidesOrLiftsTheLabelsTheGameTypeHasNoUseFor) {
    const StartCase& c = GetParam();
    setGameType(c.gameType);
    auto& updater = label(c.number);
    // Starting from 10 and not 0 shows that the lift is added to the label's position and does not
    // replace it.
    eng::rectOf(updater.gameObject()).anchoredPosition.y = 10;
    run(1);
    EXPECT_EQ(updater.gameObject().activeSelf(), c.shown);
    // The lift scales with the screen's height, so the expected number holds on this height alone.
    ASSERT_EQ(eng::Input::screenHeight(), 720);
    // For the police chase's clock, 40 * 720 / 768 = 37.5, so y goes from 10 to 47.5. In the other
    // cases the lift is 0 and y stays at 10, also for a label that was hidden.
    EXPECT_FLOAT_EQ(eng::rectOf(updater.gameObject()).anchoredPosition.y, 10 + c.lift);
}

// The smash game hides the rank but keeps LAP_OR_SMASHES, which shows its smashes; the police
// chase has no use for either and hides both.
INSTANTIATE_TEST_SUITE_P(
    Labels, StartByGameType,
    ::testing::Values(
        StartCase{"LapRaceShowsItsRank", GameType::Rally, Number::RANK, true, 0},
        StartCase{"LapRaceKeepsItsClockInPlace", GameType::Rally, Number::CLOCK, true, 0},
        StartCase{"KnockOutShowsItsLap", GameType::KnockOut, Number::LAP_OR_SMASHES, true, 0},
        StartCase{"PoliceChaseHidesTheRank", GameType::HP, Number::RANK, false, 0},
        StartCase{"PoliceChaseHidesTheLap", GameType::HP, Number::LAP_OR_SMASHES, false, 0},
        StartCase{"PoliceChaseLiftsItsClock", GameType::HP, Number::CLOCK, true, POLICE_CLOCK_LIFT},
        StartCase{"PoliceChaseShowsItsSpeed", GameType::HP, Number::SPEED, true, 0},
        StartCase{"SmashGameHidesTheRank", GameType::SmashAndCrash, Number::RANK, false, 0},
        StartCase{"SmashGameShowsItsSmashes", GameType::SmashAndCrash, Number::LAP_OR_SMASHES, true,
                  0},
        StartCase{"SmashGameKeepsItsClockInPlace", GameType::SmashAndCrash, Number::CLOCK, true,
                  0}),
    case_names::ByCaseName{});

struct OutlineCase {
    const char* name;
    GameType gameType;
    int number;
    bool darkened;
};

class OutlineAtStart : public VuLabels, public ::testing::WithParamInterface<OutlineCase> {};

// The change is delayed, so it is checked twice: after one frame nothing may have changed, and
// after four it must have happened for the smash count and for no other case. The delay therefore
// has to end between those two points.
TEST_P(OutlineAtStart, TheSmashCountTurnsItsOutlineBlackAndItsGradientOffJustAfterTheStart) {
    const OutlineCase& c = GetParam();
    setGameType(c.gameType);
    auto& updater = label(c.number);
    const auto* outline = updater.getComponent<eng::Outline>();
    const auto* gradient = updater.getComponent<Gradient>();
    run(1);
    EXPECT_TRUE(outline->effectColor == GREY_OUTLINE) << "darkened before its delay";
    EXPECT_TRUE(gradient->enabled) << "switched off before its delay";
    run(3);
    EXPECT_TRUE(outline->effectColor == (c.darkened ? eng::Color::black() : GREY_OUTLINE));
    EXPECT_EQ(gradient->enabled, !c.darkened);
}

// The darkening needs both the smash game and the lap-or-smashes number. The second case has just
// the game type, the third just the number, and the last neither.
INSTANTIATE_TEST_SUITE_P(
    Labels, OutlineAtStart,
    ::testing::Values(OutlineCase{"SmashCount", GameType::SmashAndCrash, Number::LAP_OR_SMASHES,
                                  true},
                      OutlineCase{"SmashGameSpeed", GameType::SmashAndCrash, Number::SPEED, false},
                      OutlineCase{"LapRaceLap", GameType::Rally, Number::LAP_OR_SMASHES, false},
                      OutlineCase{"PoliceChaseClock", GameType::HP, Number::CLOCK, false}),
    case_names::ByCaseName{});

// ---- the fixed label and the bar marker ----

struct FixedCase {
    const char* name;
    int number;
    const char* text;
};

class FixedLabel : public VuLabels, public ::testing::WithParamInterface<FixedCase> {};

// The fixed label writes its dashes for number 1 alone; for 0 and 2 the scene's own text has to
// survive its start.
TEST_P(FixedLabel, LabelOneReadsDashesAndOthersKeepTheirText) {
    const FixedCase& c = GetParam();
    auto& fixed = label<VuLabelUpdater>(c.number, "scene text");
    run(2);
    EXPECT_EQ(textOf(fixed), c.text);
}

INSTANTIATE_TEST_SUITE_P(Labels, FixedLabel,
                         ::testing::Values(FixedCase{"One", 1, "---"},
                                           FixedCase{"Two", 2, "scene text"},
                                           FixedCase{"Zero", 0, "scene text"}),
                         case_names::ByCaseName{});

TEST_F(VuLabels, TheFixedLabelKeepsItsScaleAndPopsBackToIt) {
    auto& fixed = label<VuLabelUpdater>(1);
    // Set before the first frame, as in NitroPop, so the label can take 3 as the scale it returns
    // to.
    fixed.transform().localScale = eng::Vec3(3);
    run(1);
    // Called after the first frame, once the label has started. Only the end of the effect is
    // checked: back at 3, with no tween left.
    fixed.scaleEffect(2);
    run(30);
    EXPECT_FLOAT_EQ(fixed.transform().localScale.x, 3);
    EXPECT_EQ(eng::Tweens::count(fixed.gameObject()), 0);
}

// Actual* fields are a snapshot of the bar's rectangle taken at its start, and the static agent
// points at whichever bar started last.
TEST_F(VuLabels, EachBarKeepsItsRectangleAsAtStartAndTheLastStartedIsTheAgent) {
    // Gives the object its rectangle and scale before adding the component, so they are in place
    // whenever the bar reads them.
    auto bar = [](const std::string& name, eng::Vec2 at, eng::Vec2 size) -> VuBarUpdater& {
        eng::GameObject& obj = eng::createObject(name);
        eng::RectTransform& rect = eng::rectOf(obj);
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        obj.transform.localScale = eng::Vec3(0.5f, 1, 1);
        return obj.addComponent<VuBarUpdater>();
    };
    auto& first = bar("FirstBar", eng::Vec2(10, 20), eng::Vec2(200, 8));
    // A frame between the two bars makes the first one start before the second exists, which
    // settles which of them started last.
    run(1);
    auto& second = bar("SecondBar", eng::Vec2(-30, 5), eng::Vec2(90, 12));
    run(1);
    EXPECT_EQ(VuBarUpdater::agent.get(), &second);
    EXPECT_FLOAT_EQ(first.ActualPosition.x, 10);
    EXPECT_FLOAT_EQ(first.ActualSize.x, 200);
    EXPECT_FLOAT_EQ(first.ActualScale.x, 0.5f);
    EXPECT_FLOAT_EQ(second.ActualPosition.y, 5);
    EXPECT_FLOAT_EQ(second.ActualSize.y, 12);
    // Shrinks the live rectangle after the start; a bar that copied its size again each frame
    // would now report 1 instead of 90.
    eng::rectOf(second.gameObject()).sizeDelta = eng::Vec2(1, 1);
    run(1);
    EXPECT_FLOAT_EQ(second.ActualSize.x, 90) << "the size at start, not the size now";
}

}  // namespace
}  // namespace tr::testing
