// Every overlay of every scene keeps its presses and keys to itself: each of its buttons is
// clicked in turn (and Enter and Escape pressed over it), and no button under it may be
// pressed or clicked meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../case_names.h"
#include "../support/scripted_pointer.h"
#include "menus/gui_events.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "scenes/registry.h"
#include "ui/button_listener.h"
#include "ui/menu_focus.h"
#include "vehicles/player.h"

namespace tr::test {
namespace {

using eng::SavedStore;

// Declared ahead because the two types refer to each other: a case holds a function that takes the
// fixture, and the fixture is parameterised by the case.
class OverlayScene;

// One overlay to test. `open` is run again for each button and key, so it must reach the overlay
// from an empty store and a new engine. `overlay` must name an object that holds all of the
// overlay's own buttons, since a button outside it is treated as lying behind.
struct OverlayCase {
    const char* name;
    // Loads the scene and opens the overlay.
    std::function<void(OverlayScene&)> open;
    const char* overlay;  // the overlay's root object
};
std::string caseName(const OverlayCase& c) {
    return c.name;
}
// googletest looks for PrintTo in the namespace of the type, so it has to stay beside OverlayCase.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const OverlayCase& c, std::ostream* os) {
    *os << c.name;
}

// Rebuilds the whole game several times within one test, which is why the engine is held by
// pointer. The helpers are public because the `open` functions of the cases are lambdas outside
// the class.
class OverlayScene : public ::testing::TestWithParam<OverlayCase> {
  public:
    void SetUp() override { fresh(); }
    // These statics outlive the engine, and fresh() leaves the chase alert suppressed, so the flag
    // is set back to 0 for the suites that follow.
    void TearDown() override {
        Player::sideHitFlag = SideHit::None;
        GamePlay::dontShowPoliceChaseAlert = 0;
        LevelData::reload();
    }

    // Brings the game back to its first start. SetUp calls it once, and the test calls it again
    // before each button and key, so nothing an earlier click saved or opened can affect the next.
    void fresh() {
        Player::sideHitFlag = SideHit::None;
        SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        LevelData::reload();
        GamePlay::dontShowPoliceChaseAlert = 1;
        // The old engine is destroyed before the new one is made. Assignment alone would construct
        // the new engine while the old still lived, and the old one's teardown would then run
        // after the new one's setup.
        engine.reset();
        engine = std::make_unique<eng::Engine>();
    }
    void load(const std::string& scene) {
        engine->loadNow(scene);
        engine->runFrames(2);
    }
    void race(GameType gameType) {
        SavedStore::setInt(keys::GAME_TYPE, toCode(gameType));
        SavedStore::setInt(keys::SELECTED_LEVEL, 1);
        load("GamePlay");
        // Waits for the start to finish, for at most 600 frames so that a race that does not start
        // fails instead of hanging. GamePlay::agent is read straight away, so load() must already
        // have set it in its two frames.
        for (int i = 0; i < 600 && GamePlay::agent->raceStatus != RaceStatus::Running; ++i)
            engine->runFrames(1);
        ASSERT_EQ(GamePlay::agent->raceStatus, RaceStatus::Running);
    }
    void frames(int n) { engine->runFrames(n); }
    void play(const std::string& script) { test_support::playFromNextFrame(*engine, script); }
    void key(const std::string& name) {
        play("1 press " + name + "\n2 release " + name + "\n");
        frames(3);
    }
    void click(const std::string& name) { test_support::clickMiddleOf(*engine, object(name)); }
    // Gives null for a missing object and leaves the judgement to the caller. Roots waiting to be
    // destroyed are passed over, and the first match in root order wins.
    eng::GameObject* find(const std::string& name) {
        for (const auto& root : engine->world().roots()) {
            if (root->pendingDestroy()) continue;
            if (root->name == name) return root.get();
            if (eng::GameObject* o = root->findDeep(name)) return o;
        }
        return nullptr;
    }
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* o = find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // Climbs from the object through its parents. The root counts as inside itself, so an overlay
    // that is itself a button would not be taken for one behind.
    static bool inside(const eng::GameObject& obj, const eng::GameObject& root) {
        for (const eng::GameObject* o = &obj; o; o = o->parent())
            if (o == &root) return true;
        return false;
    }
    // Collects without sorting out hidden or disabled buttons; usable() does that where it
    // matters. The pointers are good only until a frame or a scene load destroys their objects.
    std::vector<ButtonListener*> buttons() {
        std::vector<ButtonListener*> all;
        for (const auto& root : engine->world().roots())
            for (ButtonListener* b : root->getComponentsInChildren<ButtonListener>(true))
                all.push_back(b);
        return all;
    }
    // The scale is tested as well because a panel can be active and yet shrunk to nothing, and a
    // button in it could not be clicked.
    static bool usable(const ButtonListener& b) {
        return b.gameObject().activeInHierarchy() && b.takesInput() &&
               b.transform().localScale.x != 0;
    }

    // Whatever `act` does over the overlay, no button outside it is pressed or clicked.
    void expectNothingBehindFires(const std::string& what, const std::function<void()>& act) {
        eng::GameObject& overlay = object(GetParam().overlay);
        struct Watched {
            // A weak handle and a copy of the name, because `act` may close a screen or load a
            // scene and destroy the button. The handle then tests false, and the name can still be
            // reported.
            eng::Ref<ButtonListener> button;
            std::string name;
            int clicks;
        };
        std::vector<Watched> behind;
        // The present count is the baseline, not zero: opening the overlay may itself have clicked
        // one of these, as FlagButton is clicked to show the flag chooser.
        for (ButtonListener* b : buttons())
            if (!inside(b->gameObject(), overlay))
                behind.push_back({b, b->gameObject().name, b->clicks()});
        bool pressed = false;
        std::string pressedName;
        // A button may be selected for a frame or two and be released again before `act` returns,
        // so the state is looked at after each frame. Only the first one caught is kept for the
        // message.
        engine->afterFrame = [&] {
            for (const Watched& w : behind)
                if (w.button && w.button->selected() && !pressed)
                    pressed = true, pressedName = w.name;
        };
        act();
        // The callback refers to locals of this function, so it must be removed before they go out
        // of scope and another frame runs.
        engine->afterFrame = nullptr;
        EXPECT_FALSE(pressed) << what << " pressed " << pressedName;
        for (const Watched& w : behind) {
            // A button that is gone has no count left to compare; a press before its destruction
            // would still have been caught by the frame check.
            if (!w.button) continue;
            EXPECT_EQ(w.button->clicks(), w.clicks) << what << " clicked " << w.name;
        }
    }

    std::unique_ptr<eng::Engine> engine;
    eng::ScopedLogCapture log;
};

TEST_P(OverlayScene, NoButtonUnderItHearsAClickOrAKeyTakenByIt) {
    const OverlayCase& c = GetParam();
    c.open(*this);
    // The first opening only gathers names. Pointers would not do, since each round below destroys
    // the engine, and the button is looked up by name in the new one.
    std::vector<std::string> names;
    for (ButtonListener* b : buttons())
        if (usable(*b) && inside(b->gameObject(), object(c.overlay)))
            names.push_back(b->gameObject().name);
    // An overlay without usable buttons would let the click loop pass without testing anything,
    // for example if it had not finished opening.
    ASSERT_FALSE(names.empty()) << c.overlay;
    for (const std::string& name : names) {
        // A click may close the overlay or leave the scene, so each button gets a new game with
        // the overlay opened again.
        fresh();
        c.open(*this);
        expectNothingBehindFires("a click on " + name, [&] { click(name); });
    }
    // These two keys are sent whether or not the overlay has a use for them; what counts is that
    // no button behind it reacts.
    for (const char* k : {"Return", "Escape"}) {
        fresh();
        c.open(*this);
        expectNothingBehindFires(std::string("the key ") + k, [&] { key(k); });
    }
}

// Starts at 2 because the first level is left as it is. Rank 0 marks an open level, so
// openLevels(6) opens levels 2 to 6, five beyond the first.
void openLevels(int lastOpen) {
    for (int n = 2; n <= lastOpen; ++n)
        SavedStore::setInt(levelKey(keys::LEVEL_RANK_SELECTION, n), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryOverlay, OverlayScene,
                         ::testing::Values(OverlayCase{"FlagChooser",
                                                       [](OverlayScene& s) {
                                                           s.load("MainMenu");
                                                           s.click("FlagButton");
                                                       },
                                                       "FlagCanvasArea"},
                                           OverlayCase{"OptionsOverTheMainMenu",
                                                       [](OverlayScene& s) {
                                                           s.load("MainMenu");
                                                           s.click("Options");
                                                       },
                                                       "OptionsCanvasArea"},
                                           OverlayCase{"KeyCapturePanel",
                                                       [](OverlayScene& s) {
                                                           // The prompt lies over the options, which lie over
                                                           // the menu, so the buttons of both lower screens are
                                                           // watched here.
                                                           s.load("MainMenu");
                                                           s.click("Options");
                                                           s.click("KeyLivery2");
                                                       },
                                                       "KeyPrompt"},
                                           OverlayCase{"QuitDialog",
                                                       [](OverlayScene& s) {
                                                           s.load("MainMenu");
                                                           s.key("Escape");
                                                       },
                                                       "QuitCanvasArea"},
                                           OverlayCase{"Congratulation",
                                                       [](OverlayScene& s) {
                                                           // Loaded twice on purpose: the first run sets up the
                                                           // level ranks, which would overwrite levels opened
                                                           // earlier, and the second finds five levels open
                                                           // beyond the first and brings up the alert within
                                                           // the 40 frames.
                                                           s.load("MainMenu");
                                                           openLevels(6);
                                                           s.load("MainMenu");
                                                           s.frames(40);
                                                       },
                                                       "LevelLockAlert"},
                                           OverlayCase{"PauseScreen",
                                                       [](OverlayScene& s) {
                                                           s.race(GameType::Rally);
                                                           s.click("PauseButton");
                                                       },
                                                       "PauseScreen"},
                                           OverlayCase{"OptionsOverTheRace",
                                                       [](OverlayScene& s) {
                                                           s.race(GameType::Rally);
                                                           s.click("PauseButton");
                                                           // Opened from the pause screen, so that screen's own
                                                           // buttons count as lying behind as well.
                                                           s.click("PauseOptions");
                                                       },
                                                       "OptionsCanvasArea"},
                                           OverlayCase{"CrashAlert",
                                                       [](OverlayScene& s) {
                                                           s.race(GameType::Rally);
                                                           // Set once the race is running, since fresh() clears
                                                           // the flag. The 70 frames give the race time to
                                                           // notice the hit and show the alert.
                                                           Player::sideHitFlag = SideHit::Right;
                                                           s.frames(70);
                                                       },
                                                       "CrashAlert"},
                                           OverlayCase{"HelpCard",
                                                       [](OverlayScene& s) {
                                                           // Undoes the suppression that fresh() has just set;
                                                           // the other cases keep it so that the help card does
                                                           // not cover what they test.
                                                           GamePlay::dontShowPoliceChaseAlert = 0;
                                                           s.load("MainMenu");
                                                           // Written after the main menu has loaded, so that
                                                           // nothing it stores at its start can replace the
                                                           // chosen game type and level.
                                                           SavedStore::setInt(keys::GAME_TYPE,
                                                                              toCode(GameType::HP));
                                                           SavedStore::setInt(keys::SELECTED_LEVEL,
                                                                              1);
                                                           s.load("GamePlay");
                                                           s.frames(120);
                                                       },
                                                       "HelpAlert"}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
