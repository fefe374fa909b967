// Pause and resume: every way of pausing a running race (the button, Escape, a pad's start
// button, losing the window's focus) and of resuming it, the sound on both sides, what the
// pause leaves frozen, and when pausing does nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "../case_names.h"
#include "hud/button_responder_pause.h"
#include "hud/button_responder_resume.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "race_ui_fixture.h"

namespace tr::test {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

// Shared by the pausing and the resuming tables. In the resuming one an empty script stands for a
// click on the Resume button instead, and asksForAnAdvert is not read.
struct PauseWay {
    const char* name;
    friend void PrintTo(const PauseWay& c, std::ostream* os) { *os << c.name; }
    // The script that pauses (frames from 1); empty: a click on the pause button.
    const char* script;
    bool asksForAnAdvert;
};
const PauseWay PAUSE_WAYS[] = {
    {"PauseButton", "", true},
    {"EscapeKey", "1 press Escape\n2 release Escape\n", true},
    {"PadStartButton", "1 pause\n", true},
    {"FocusLost", "1 focus 0\n", false},
};

class PauseTest : public RaceUi, public ::testing::WithParamInterface<PauseWay> {
  protected:
    // The race must be past its countdown, or pausing does nothing. The music is started here so
    // that the tests can tell a muted source from one that was never playing.
    void SetUp() override {
        RaceUi::SetUp();
        startRace();
        SoundBase::Instance->playGameplayMusic(0);
    }
    void pause(const PauseWay& way) {
        if (std::string(way.script).empty()) {
            click("PauseButton");
            return;
        }
        play(way.script);
        // The scripts press in frame 1 and release in frame 2, so three frames play them to the
        // end.
        frames(3);
    }
};

TEST_P(PauseTest, PausingStopsTheRaceBehindThePauseScreenInSilence) {
    pause(GetParam());
    EXPECT_EQ(race().isPaused, 1);
    EXPECT_TRUE(shown("PauseScreen"));
    EXPECT_FALSE(heard());
    EXPECT_TRUE(music().mute);
    EXPECT_TRUE(music().isPlaying()) << "muted, not stopped";
    EXPECT_EQ(interstitials, GetParam().asksForAnAdvert ? 1 : 0);
    // The clock is compared for exact equality after a second of frames, so even one frame's worth
    // of race time would fail.
    const float gameTime = race().gameTime;
    seconds(1);
    EXPECT_EQ(race().gameTime, gameTime);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseTest, ::testing::ValuesIn(PAUSE_WAYS),
                         case_names::ByCaseName());

const PauseWay RESUME_WAYS[] = {
    {"ResumeButton", "", false},
    {"EscapeKey", "1 press Escape\n2 release Escape\n", false},
    {"PadStartButton", "1 pause\n", false},
    // The focus starts on Resume.
    {"EnterKey", "1 press Return\n2 release Return\n", false},
    {"PadSouthButton", "1 jump\n", false},
};

// Takes its start and its parameter type from PauseTest. The pausing tests are not repeated for
// RESUME_WAYS, because a parametrised test runs for the suite it was declared in.
class ResumeTest : public PauseTest {};

TEST_P(ResumeTest, ResumingRunsTheRaceOnWithTheMusicUnmuted) {
    // Each case pauses with the button, which asks for one advert. The count of 1 at the end
    // therefore means that the resume added none.
    click("PauseButton");
    ASSERT_EQ(race().isPaused, 1);
    if (std::string(GetParam().script).empty()) {
        click("Resume");
    } else {
        play(GetParam().script);
        frames(3);
    }
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_TRUE(heard());
    EXPECT_FALSE(music().mute);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(interstitials, 1) << "resuming asks for no advert";
}

INSTANTIATE_TEST_SUITE_P(Ways, ResumeTest, ::testing::ValuesIn(RESUME_WAYS),
                         case_names::ByCaseName());

class PauseRace : public RaceUi {};

// Before startRace the race is still counting down, and both the button and the pad are tried. The
// second half puts a running race straight to Over and tries the pad again. The advert count must
// stay 0 throughout, since a refused pause may not ask for one either.
TEST_F(PauseRace, APauseDuringTheCountdownOrAfterTheFinishDoesNothing) {
    click("PauseButton");
    play("1 pause\n");
    frames(2);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(shown("PauseScreen"));
    startRace();
    race().setUp({.raceStatus = RaceStatus::Over});
    play("1 pause\n");
    frames(2);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_EQ(interstitials, 0);
}

TEST_F(PauseRace, WhileTheCrashAlertIsUpNeitherPauseNorEscapeChangesTheRace) {
    startRace();
    crash(SideHit::Right, OpponentHit::None);
    seconds(1.1f);
    ASSERT_TRUE(shown("CrashAlert"));
    // The count is taken after the crash, so the final comparison covers just the pause call and
    // the Escape, whatever the crash itself asked for.
    const int requests = interstitials;
    ButtonResponderPause::agent->pauseGame();
    play("1 press Escape\n2 release Escape\n");
    frames(3);
    // The crash alert itself holds the race paused, so 1 here means that Escape did not resume it
    // behind the alert.
    EXPECT_EQ(race().isPaused, 1);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_TRUE(shown("CrashAlert"));
    EXPECT_EQ(interstitials, requests);
}

// Whether a player sees the object: shown, and no enabled Unseen on it or above it.
bool drawn(const eng::GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    // An Unseen on a parent hides everything below it while the objects stay active, so the walk
    // goes from the object up to its root. A disabled Unseen does not count.
    for (const eng::GameObject* o = &obj; o; o = o->parent())
        if (const auto* unseen = o->getComponent<eng::Unseen>(); unseen && unseen->enabled)
            return false;
    return true;
}

// panel is the name of the object that must be showing. The test also reads it to choose how to
// open the panel: a click for the pause screen, a crash for the alert.
struct Overlay {
    const char* name;
    friend void PrintTo(const Overlay& c, std::ostream* os) { *os << c.name; }
    const char* panel;
};
const Overlay OVERLAYS[] = {{"PauseScreen", "PauseScreen"}, {"CrashAlert", "CrashAlert"}};

class PopUpsUnderOverlays : public RaceUi, public ::testing::WithParamInterface<Overlay> {};

// The big position number, the lap pop-up and a knock-out notice up when a panel opens over
// the race are not drawn through or beside it; the lap pop-up keeps its state (the race's
// record of it), and all come back with the race.
TEST_P(PopUpsUnderOverlays, AreHiddenWhileThePanelIsUpAndBackAfter) {
    startRace();
    // This puts the notice among the direct children of the first game canvas, so it is looked up
    // there by name.
    race().popUpKOLabel();
    eng::GameObject* ko = nullptr;
    for (eng::GameObject* child : race().gamePlayCanvases[0]->children())
        if (child->name == "KOLabel") ko = child;
    ASSERT_NE(ko, nullptr);
    std::vector<eng::GameObject*> popUps = {&object("PositionPopUp"), &object("LapPopUp"), ko};
    // All three are switched on by hand and checked as drawn first; otherwise a pop-up that was
    // never up would pass as hidden.
    for (eng::GameObject* p : popUps) p->setActive(true);
    frames(1);
    for (eng::GameObject* p : popUps) ASSERT_TRUE(drawn(*p)) << p->name;
    if (std::string(GetParam().panel) == "PauseScreen") {
        click("PauseButton");
    } else {
        crash(SideHit::Right, OpponentHit::None);
        seconds(1.1f);
    }
    ASSERT_TRUE(shown(GetParam().panel));
    for (eng::GameObject* p : popUps) EXPECT_FALSE(drawn(*p)) << p->name;
    EXPECT_TRUE(shown("LapPopUp")) << "hidden from view only";
    // The crash alert case ends here with its panel still up; what follows closes the pause
    // screen.
    if (std::string(GetParam().panel) != "PauseScreen") return;
    click("Resume");
    ASSERT_EQ(race().isPaused, 0);
    frames(1);
    EXPECT_TRUE(drawn(object("PositionPopUp")));
}

INSTANTIATE_TEST_SUITE_P(Overlays, PopUpsUnderOverlays, ::testing::ValuesIn(OVERLAYS),
                         case_names::ByCaseName());

// A click pauses every running tween, the pause button's own spring-back among them; those
// stay frozen, but the buttons the player needs after the resume are whole again.
TEST_F(PauseRace, AResumeLeavesOtherTweensFrozenButNotTheRaceButtons) {
    startRace();
    eng::GameObject& popUp = object("LapPopUp");
    popUp.transform.localScale = eng::Vec3(0);
    // The tween takes a second, so five frames leave the pop-up partway. The two asserts below
    // confirm that the click caught it strictly between 0 and 1.
    eng::Tweens::scale(popUp, eng::Vec3(1), 1);
    frames(5);
    click("PauseButton");
    // Read after the click, because the tween may still run in the frames the click takes before
    // the pause.
    const float frozenAt = popUp.transform.localScale.x;
    ASSERT_GT(frozenAt, 0);
    ASSERT_LT(frozenAt, 1);
    click("Resume");
    // Two seconds is longer than the whole tween, so one that had gone on would have reached 1 by
    // now.
    seconds(2);
    EXPECT_FLOAT_EQ(popUp.transform.localScale.x, frozenAt);
    EXPECT_FLOAT_EQ(object("PauseButton").transform.localScale.x, 1);
    EXPECT_FLOAT_EQ(object("Throttle").transform.localScale.x, 1);
    eng::GameObject& later = eng::createObject("Later");
    eng::Tweens::scale(later, eng::Vec3(2), 0.5f);
    seconds(1);
    EXPECT_FLOAT_EQ(later.transform.localScale.x, 2) << "a tween started after the pause runs";
}

struct RaiseCase {
    const char* name;
    friend void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    bool raised;
};
class PauseButtonPlace : public RaceScene, public ::testing::WithParamInterface<RaiseCase> {};

// The lap race is loaded first as the baseline and its rectangle kept by value, since the second
// load brings its own button. agent is read again after that load for the same reason.
TEST_P(PauseButtonPlace, TheTargetGamesCarryThePauseButtonAFifteenthOfTheScreenHigher) {
    prepareRaceWorld(true, false);
    loadRace(GameType::Rally, 1);
    frames(2);
    const eng::Rect lapRace = eng::rectOf(ButtonResponderPause::agent->gameObject()).screenRect();
    loadRace(GetParam().gameType, 1);
    frames(2);
    const eng::Rect here = eng::rectOf(ButtonResponderPause::agent->gameObject()).screenRect();
    // The raise is given for a screen of REFERENCE_HEIGHT and scales with the real one: at twice
    // that height the button sits twice as many pixels higher. KnockOut keeps the lap race's
    // place, so its difference is 0.
    const float raise = GetParam().raised
                            ? ButtonResponderPause::TARGET_GAME_RAISE * eng::Input::screenHeight() /
                                  ButtonResponderPause::REFERENCE_HEIGHT
                            : 0;
    EXPECT_NEAR(here.y - lapRace.y, raise, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, PauseButtonPlace,
                         ::testing::Values(RaiseCase{"KnockOut", GameType::KnockOut, false},
                                           RaiseCase{"PoliceChase", GameType::HP, true},
                                           RaiseCase{"Smash", GameType::SmashAndCrash, true}),
                         case_names::ByCaseName());

// What stands still behind the pause screen: every object of the scene (the race world, the
// route map and the rest of the interface) keeps its placement, colours and text, and every
// particle where it was; after the resume the riders and the rivals' name labels move again.
using Picture = std::map<std::string, std::string>;

// %a writes the float's exact value, so comparing the text compares the numbers without rounding.
// Two neighbouring floats near 0.1 would both read 0.100000 with %f and hide a small movement. The
// trailing space keeps consecutive values apart.
std::string hex(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a ", static_cast<double>(v));
    return buf;
}
std::string hex(const eng::Color& c) {
    return hex(c.r) + hex(c.g) + hex(c.b) + hex(c.a);
}

// Adds one line for the object and then goes down through its children, hidden ones included. The
// path is the key, so siblings of the same name get a number: a second Cone under /Track becomes
// /Track/Cone#1. The numbers follow the order of the children, so two pictures match only while
// that order stays the same.
void draw(const eng::GameObject& obj, const std::string& parentPath, Picture& picture) {
    std::string path = parentPath + "/" + obj.name;
    for (int twin = 1; picture.count(path); ++twin)
        path = parentPath + "/" + obj.name + "#" + std::to_string(twin);
    const eng::Transform& t = obj.transform;
    std::string& line = picture[path];
    line = obj.activeInHierarchy() ? "shown " : "hidden ";
    // Local values are used, so a moving parent changes its own line and not those of its
    // children, and the reported difference names the object that really moved.
    for (const float v : {t.localPosition.x, t.localPosition.y, t.localPosition.z,
                          t.localRotation.w, t.localRotation.x, t.localRotation.y,
                          t.localRotation.z, t.localScale.x, t.localScale.y, t.localScale.z})
        line += hex(v);
    if (const auto* r = obj.getComponent<eng::MeshRenderer>(); r && r->material)
        line += "mesh " + hex(r->material->color);
    if (const auto* image = obj.getComponent<eng::Image>()) line += "image " + hex(image->color);
    if (const auto* label = obj.getComponent<eng::Label>()) line += "label " + label->text;
    if (const auto* text = obj.getComponent<eng::Text3D>()) line += "text " + text->text;
    // Each particle adds its own entry, so one that appears or dies changes the line as surely as
    // one that moves.
    if (const auto* fx = obj.getComponent<eng::ParticleEffect>())
        for (const auto& p : fx->particles)
            line += "particle " + hex(p.position.x) + hex(p.position.y) + hex(p.position.z);
    for (const eng::GameObject* child : obj.children()) draw(*child, path, picture);
}

// The first object that differs, for the failure message.
std::string firstDifference(const Picture& a, const Picture& b) {
    // Paths are gone through in sorted order and the first mismatch is returned; an empty string
    // means the pictures are equal. Once everything in a has been found unchanged in b, a
    // different size can only mean that b holds more.
    for (const auto& [path, line] : a) {
        const auto other = b.find(path);
        if (other == b.end()) return path + " went";
        if (other->second != line) return path + ": " + line + " -> " + other->second;
    }
    return a.size() == b.size() ? "" : "objects were added";
}

struct StillCase {
    const char* name;
    friend void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    bool computerRider;  // riding at speed, or standing at the start line
    float secondsBeforePause;
    bool nameLabels;  // the lap race shows the names of the racers just ahead
};

class PausedWorld : public RaceScene, public ::testing::WithParamInterface<StillCase> {
  protected:
    // Limits the wait for the start, so a countdown that never ends fails the assert in SetUp
    // instead of looping for ever.
    static constexpr int MAX_COUNTDOWN_FRAMES = 600;
    // Past the pause screen's own spring-in.
    static constexpr float SETTLE_SECONDS = 2;
    // Used twice: for how long the paused world is watched, and for how long the race runs after
    // the resume before movement is looked for.
    static constexpr int WATCHED_FRAMES = 30;

    void SetUp() override {
        prepareRaceWorld(true, GetParam().computerRider);
        loadRace(GetParam().gameType, 1);
        // Stops at the first running frame, so secondsBeforePause counts from the start of the
        // race, however long the countdown took.
        for (int i = 0; i < MAX_COUNTDOWN_FRAMES && race().raceStatus != RaceStatus::Running; ++i)
            frames(1);
        ASSERT_EQ(race().raceStatus, RaceStatus::Running);
        seconds(GetParam().secondsBeforePause);
    }
    void pressEscape() {
        test_support::playFromNextFrame(engine, "1 press Escape\n2 release Escape\n");
        frames(3);
    }
    // Covers every root of the world in one map, so roots that share a name are numbered apart
    // too.
    Picture picture() {
        Picture p;
        for (const auto& root : engine.world().roots()) draw(*root, "", p);
        return p;
    }
    // The place is local to the rider's parent, so the bike's travel along the road does not
    // count. That makes the check work at the start line as well, where the rider's own animation
    // must move it.
    eng::Vec3 riderPlace() {
        const eng::GameObject* rider = bike().gameObject().findDeep("RiderRoot")->find("Rider");
        return rider->transform.localPosition;
    }
    // Rivals without a label are skipped, and the scales come in the order of the rivals, so two
    // lists can be compared as a whole.
    std::vector<float> labelScales() {
        std::vector<float> out;
        for (const eng::GameObject* rival : race().opponentsParent->children())
            if (const eng::GameObject* label = rival->find("NameLabel"))
                out.push_back(label->transform.localScale.x);
        return out;
    }
};

TEST_P(PausedWorld, StandsStillBehindThePauseScreenAndMovesAgainAfterTheResume) {
    pressEscape();
    ASSERT_EQ(race().isPaused, 1);
    // The pause screen's own objects are in the picture too, so it is taken once their spring-in
    // is over.
    seconds(SETTLE_SECONDS);
    const Picture held = picture();
    // Each frame is compared with the one held picture and not with the frame before, so a slow
    // drift shows as well as a jump.
    for (int i = 0; i < WATCHED_FRAMES; ++i) {
        frames(1);
        const std::string moved = firstDifference(held, picture());
        ASSERT_EQ(moved, "") << "in paused frame " << i + 1;
    }

    // Both are read while the race is still paused, so any difference later comes from the frames
    // after the resume.
    const eng::Vec3 rider = riderPlace();
    const std::vector<float> labels = labelScales();
    pressEscape();
    ASSERT_EQ(race().isPaused, 0);
    frames(WATCHED_FRAMES);
    EXPECT_NE(riderPlace(), rider) << "the rider's clips play again";
    // Without labels both lists would be empty and equal, and the check would fail, so the police
    // chase leaves it out.
    if (GetParam().nameLabels) {
        EXPECT_NE(labelScales(), labels) << "the name labels follow";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Races, PausedWorld,
    ::testing::Values(StillCase{"LapRaceAtTheStartLine", GameType::Rally, false, 1, true},
                      StillCase{"LapRaceAtSpeed", GameType::Rally, true, 20, true},
                      StillCase{"PoliceChaseAtSpeed", GameType::HP, true, 20, false}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
