// The start countdown's timeline, on a bare scene with a stand-in race manager.
#include "race/count_down.h"

#include <gtest/gtest.h>

#include <map>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "race_fixture.h"
#include "ui/gradient.h"

namespace tr::test {
namespace {

// Runs a countdown frame by frame and checks when each text, sound, light colour and the race
// start come. The fixture puts a bare race, a sound base, a light and a label into its own engine,
// and makeCountDown adds the countdown together with a recorder to that label. The recorder notes
// times after every frame, counted from the first frame it sees, and the tests read them back
// after running the engine. Race settings must be in place before makeCountDown, and shownAt and
// oneShots need the recorder it creates. The last test watches the digits in a full race scene
// instead.
constexpr float FRAME = 1.0f / 60.0f;

// Notes, after every frame, when each text first showed and when the race started.
class Probe : public eng::Component {
  public:
    // Holds the first time of each text, so a text that stays up for many frames keeps the moment
    // it appeared.
    std::map<std::string, float> firstShown;
    float raceStartedAt = -1;
    float shrunkAt = -1;
    float t0 = -1;
    std::vector<std::string> sounds;
    void LateUpdate() override {
        const float t = eng::Time::time;
        // The clock's zero is the first frame this component sees, so the expected times do not
        // depend on how long the engine ran before.
        if (t0 < 0) t0 = t;
        // One-shots started this frame have played for exactly one frame by now.
        for (const auto& shot : SoundBase::Instance->source->oneShots())
            if (shot.position <= eng::Time::unscaledDeltaTime * 1.01f)
                sounds.push_back(shot.clip->name);
        // The template is built into the label object, so the label and the scale read below
        // belong to the object the countdown works on.
        const auto* label = getComponent<eng::Label>();
        if (label && !label->text.empty() && !firstShown.count(label->text))
            firstShown[label->text] = t - t0;
        if (raceStartedAt < 0 && GamePlay::agent->raceStatus == RaceStatus::Running)
            raceStartedAt = t - t0;
        // Waiting for "GO!" ties the time to the final shrink. The label starts at scale 2, so
        // falling under 0.5 means it is well on its way to nothing.
        if (shrunkAt < 0 && firstShown.count("GO!") && transform().localScale.x < 0.5f)
            shrunkAt = t - t0;
    }
};

class CountDownTimeline : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::GameObject& holder = eng::createObject("StandInRace");
        // The race object must exist and be the agent before a countdown is built, because the
        // recorder reads the race status through that pointer on every frame.
        holder.setActive(false);  // never wakes: only its fields are read
        race = &holder.addComponent<GamePlay>();
        GamePlay::agent = race;
        createSoundBase();
        eng::GameObject& l = eng::createObject("StartLight");
        auto& r = l.addComponent<eng::MeshRenderer>();
        r.material = eng::makeMaterial("light", eng::Color::white());
        light = &l;
        // A second hold on the material lets the tests read the light's last colour after the
        // light object itself is gone.
        lightMaterial = r.material;
        label = &eng::createObject("CountDown");
        label->transform.localScale = eng::Vec3(2);
        label->addComponent<eng::Label>();
        gradient = &label->addComponent<tr::Gradient>();
    }
    // The agent is static and points into this test's engine, so it is cleared before the engine
    // goes and the next test does not start with a stale pointer.
    void TearDown() override { GamePlay::agent = nullptr; }

    // Built like a scene object: its fields are set before it wakes.
    CountDown& makeCountDown(int maxValue, float interval) {
        CountDown* made = nullptr;
        // The lambda fills both made and probe while the object is being built, so made is set by
        // the time buildInto returns and it is dereferenced.
        eng::Template("CountDown", [&](eng::GameObject& root) {
            made = &root.addComponent<CountDown>();
            made->maxValue = maxValue;
            made->interval = interval;
            made->signal = light;
            probe = &root.addComponent<Probe>();
        }).buildInto(*label);
        return *made;
    }
    // Gives -1 for a text that never showed, which fails the comparison with an expected time
    // instead of adding an entry to the map.
    float shownAt(const std::string& text) const {
        auto it = probe->firstShown.find(text);
        return it == probe->firstShown.end() ? -1 : it->second;
    }
    const std::vector<std::string>& oneShots() const { return probe->sounds; }

    // Declared first, so it is destroyed last: the members below refer to objects and materials
    // that live in its world.
    eng::Engine engine;
    GamePlay* race = nullptr;
    eng::Ref<eng::GameObject> light;
    eng::MaterialPtr lightMaterial;
    eng::GameObject* label = nullptr;
    tr::Gradient* gradient = nullptr;
    Probe* probe = nullptr;
};

TEST_F(CountDownTimeline, LeadInThenThreeTwoOneGoAtHalfSecondSteps) {
    race->setUp({.gameType = GameType::Rally});
    makeCountDown(3, 0.5f);
    // Checked before a single frame has run, so the light must turn red while the countdown is
    // being built.
    EXPECT_EQ(lightMaterial->color, eng::Color(1, 0, 0, 0.5f));
    engine.runSeconds(7);
    EXPECT_NEAR(shownAt("3"), 2.5f, FRAME * 1.5f);
    EXPECT_NEAR(shownAt("2"), 3.0f, FRAME * 1.5f);
    EXPECT_NEAR(shownAt("1"), 3.5f, FRAME * 1.5f);
    EXPECT_NEAR(shownAt("GO!"), 4.0f, FRAME * 1.5f);
    // The race must start in the very frame that first shows "GO!", hence no frame of tolerance
    // here.
    EXPECT_FLOAT_EQ(probe->raceStartedAt, shownAt("GO!"));
    // The label shrinks over a fifth of a step from 4.5 s; the light goes at 6.0 s.
    EXPECT_NEAR(probe->shrunkAt, 4.5f + 0.05f, 0.06f);
    EXPECT_FALSE(light);
    EXPECT_EQ(lightMaterial->color, eng::Color(0, 1, 0, 0.5f));
    EXPECT_EQ(gradient->topColor, (eng::Color32{0, 192, 0, 255}));
    EXPECT_EQ(gradient->bottomColor, (eng::Color32{0, 64, 0, 255}));
    EXPECT_EQ(oneShots(),
              (std::vector<std::string>{"countdown", "countdown", "countdown", "goNow"}));
    EXPECT_EQ(label->transform.localScale, eng::Vec3(0));
}

// Brackets the removal of the light: still there at 5.9 s, gone by 6.1 s.
TEST_F(CountDownTimeline, LightStaysUntilSixSeconds) {
    race->setUp({.gameType = GameType::KnockOut});
    makeCountDown(3, 0.5f);
    engine.runSeconds(5.9f);
    EXPECT_TRUE(light);
    engine.runSeconds(0.2f);
    EXPECT_FALSE(light);
}

TEST_F(CountDownTimeline, WithoutCameraLeadInTheStepsAreFast) {
    race->setUp({.gameType = GameType::Rally});
    // Without the camera move there is no two-second lead-in, and the fast interval replaces the
    // 0.5 passed in. Steps of 0.15 s put "3" at 0.15 s and "GO!" at 4 × 0.15 = 0.6 s.
    race->animateCamera = false;
    auto& cd = makeCountDown(3, 0.5f);
    engine.runSeconds(2);
    EXPECT_FLOAT_EQ(cd.interval, CountDown::FAST_INTERVAL);
    EXPECT_NEAR(shownAt("3"), 0.15f, FRAME * 1.5f);
    EXPECT_NEAR(shownAt("GO!"), 0.6f, FRAME * 1.5f);
}

TEST_F(CountDownTimeline, ZeroIntervalMeansHalfASecond) {
    race->setUp({.gameType = GameType::Rally});
    auto& cd = makeCountDown(3, 0);
    engine.step();
    EXPECT_FLOAT_EQ(cd.interval, CountDown::DEFAULT_INTERVAL);
}

// "GO!" comes maxValue + 1 steps after the two-second lead-in: 2 + 1 × 0.5 = 2.5 s here, against 2
// + 4 × 0.5 = 4 s when counting from 3.
TEST_F(CountDownTimeline, MaxValueZeroShowsOnlyGo) {
    race->setUp({.gameType = GameType::Rally});
    makeCountDown(0, 0.5f);
    engine.runSeconds(3);
    EXPECT_EQ(probe->firstShown.size(), 1u);
    EXPECT_NEAR(shownAt("GO!"), 2.5f, FRAME * 1.5f);
    EXPECT_EQ(race->raceStatus, RaceStatus::Running);
}

// With -1 there are no steps left, so the race starts right at the end of the lead-in, at 2 s,
// with neither text nor sound.
TEST_F(CountDownTimeline, NegativeMaxValueStartsTheRaceSilently) {
    race->setUp({.gameType = GameType::Rally});
    makeCountDown(-1, 0.5f);
    engine.runSeconds(3);
    EXPECT_TRUE(probe->firstShown.empty());
    EXPECT_NEAR(probe->raceStartedAt, 2.0f, FRAME * 1.5f);
    EXPECT_TRUE(oneShots().empty());
}

class TargetGames : public CountDownTimeline, public ::testing::WithParamInterface<int> {};

TEST_P(TargetGames, HaveNoCountdownLabelAndShowAGreenLightFromTheStart) {
    race->setUp({.gameType = toGameType(GetParam())});
    makeCountDown(3, 0.5f);
    engine.runSeconds(7);
    EXPECT_EQ(label->transform.localScale, eng::Vec3(0));
    EXPECT_TRUE(light);
    // They run without a countdown, so the light never stands at red.
    EXPECT_EQ(lightMaterial->color, eng::Color(0, 1, 0, 0.5f));
    // The countdown does not start the race in these game types, so the status is still Waiting
    // long after the 4 s at which a rally would run.
    EXPECT_EQ(race->raceStatus, RaceStatus::Waiting);
    EXPECT_TRUE(oneShots().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, TargetGames,
                         ::testing::Values(GameType::HP, GameType::SmashAndCrash),
                         [](const auto& info) {
                             return "GameType" + case_names::number(info.param);
                         });

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// The digits never lie over the start's pop-ups: those go as the first digit comes.
class CountDownOverPopUps : public RaceScene {};

TEST_F(CountDownOverPopUps, TheStartsPopUpsGoWhenTheDigitsCome) {
    loadRace(GameType::Rally, 1);
    bool digitsShown = false;
    // The limit of 600 frames ends the loop if the race never starts.
    for (int frame = 0; frame < 600 && race().raceStatus != RaceStatus::Running; ++frame) {
        frames(1);
        const eng::GameObject* digits = eng::findObject("CountDown");
        // A label shrunk to almost nothing counts as not shown, since the object can stay active
        // at scale zero.
        const bool digit =
            digits && digits->activeInHierarchy() && digits->transform.localScale.x > 0.05f;
        if (!digit) continue;
        digitsShown = true;
        EXPECT_FALSE(isShowing(race().lapPopUpLabel)) << "frame " << frame;
        EXPECT_FALSE(isShowing(race().popUpLabel)) << "frame " << frame;
    }
    // Without this the test would pass when no digit ever appeared, as the checks in the loop
    // would all be skipped.
    EXPECT_TRUE(digitsShown);
}

}  // namespace
}  // namespace tr::test
