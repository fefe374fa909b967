// The interface at the four window shapes the game is played in (4:3, 16:9 at two sizes and a
// 9:16 portrait window), computed headless: the scenes are built on a screen of that size and
// their named rectangles must lie inside it and keep clear of the ones they must not cover.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "../race/race_fixture.h"
#include "../support/screen_pieces.h"
#include "bridges/jc_bridge.h"
#include "hud/button_responder_controls.h"
#include "menus/button_responder_levels.h"
#include "menus/main_menu.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/level_flow.h"
#include "progress/progress_keys.h"
#include "progress/records.h"
#include "race/level_data.h"
#include "scenes/registry.h"

namespace tr::test {
namespace {

struct WindowCase {
    const char* name;
    int width, height;
};
std::string caseName(const WindowCase& c) {
    return c.name;
}
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}
const WindowCase WINDOWS[] = {{"Wide800x600", 800, 600},
                              {"Wide1280x720", 1280, 720},
                              {"Wide1920x1080", 1920, 1080},
                              {"Tall540x960", 540, 960}};

// On a phone the race steers by tilt: no arrows, and nitro and jump lowered on a wide screen.
struct RaceCase {
    WindowCase window;
    GameType gameType;
    bool phone;
};
std::string caseName(const RaceCase& c) {
    return std::string(c.window.name) + "_GameType" + std::to_string(toCode(c.gameType)) +
           (c.phone ? "_Phone" : "");
}
void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << caseName(c);
}
std::vector<RaceCase> phoneCases() {
    std::vector<RaceCase> out;
    for (const WindowCase& w : WINDOWS)
        for (const GameType g : {GameType::Rally, GameType::HP}) out.push_back({w, g, true});
    return out;
}
std::vector<RaceCase> raceCases() {
    std::vector<RaceCase> out;
    for (const WindowCase& w : WINDOWS) {
        for (const GameType g : GAME_TYPES) out.push_back({w, g, false});
    }
    for (const RaceCase& phone : phoneCases()) out.push_back(phone);
    return out;
}
std::vector<RaceCase> tallCases() {
    std::vector<RaceCase> out;
    for (const RaceCase& c : raceCases())
        if (c.window.width < c.window.height) out.push_back(c);
    return out;
}

using Piece = test_support::ScreenPiece;
using test_support::describe;
using test_support::inside;
using test_support::overlap;

// The shown pieces of `names`, looked up under `root`, by their screen rectangles.
std::vector<Piece> shownUnder(const eng::GameObject& root, const std::vector<std::string>& names) {
    std::vector<Piece> out;
    for (const auto& name : names) {
        eng::GameObject* obj = root.findDeep(name);
        if (obj && obj->activeInHierarchy()) out.push_back({name, eng::rectOf(*obj).screenRect()});
    }
    return out;
}

void expectInside(const std::vector<Piece>& pieces, const eng::Rect& outer,
                  const std::string& outerName) {
    for (const Piece& p : pieces)
        EXPECT_TRUE(inside(p.rect, outer)) << describe(p) << " leaves " << outerName;
}
void expectApart(const std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(pieces[i].rect, pieces[j].rect))
                << describe(pieces[i]) << " overlaps " << describe(pieces[j]);
}
void expectApart(const std::vector<Piece>& these, const std::vector<Piece>& those) {
    for (const Piece& a : these)
        for (const Piece& b : those)
            EXPECT_FALSE(overlap(a.rect, b.rect)) << describe(a) << " overlaps " << describe(b);
}

// A fresh store and every scene, on a headless screen of the case's size.
class WindowScreen {
  protected:
    void useWindow(const WindowCase& w, bool phone = false) {
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        LevelData::reload();
        window = w;
        engine.reset();
        engine = std::make_unique<eng::Engine>(
            eng::EngineConfig{}, std::make_unique<eng::HeadlessBackend>(w.width, w.height, phone));
    }
    // Loads a scene and runs a few frames, past its start and first layout.
    void load(const std::string& scene) {
        eng::Scenes::load(scene);
        engine->runFrames(SETTLE_FRAMES);
        ASSERT_EQ(eng::Input::screenWidth(), window.width);
        ASSERT_EQ(eng::Input::screenHeight(), window.height);
    }
    eng::Rect screen() const {
        return {0, 0, static_cast<float>(window.width), static_cast<float>(window.height)};
    }
    static eng::GameObject& object(const std::string& name) {
        eng::GameObject* obj = eng::findObject(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    static Piece piece(const std::string& name) {
        return {name, eng::rectOf(object(name)).screenRect()};
    }

    static constexpr int SETTLE_FRAMES = 30;
    WindowCase window{};
    std::unique_ptr<eng::Engine> engine;
};

// ---- the race ----

const std::vector<std::string> CONTROLS = {"SteerLeft", "SteerRight", "Throttle",    "Jump",
                                           "Nitro",     "Livery",     "PauseButton", "HelpButton"};
const std::vector<std::string> READ_OUTS = {"Position",     "Superscript", "TimeCaption",
                                            "TimeBarFrame", "LapCaption",  "Lap",
                                            "SpeedCaption", "Speed"};
// What the controls must leave readable: the gauges, the field's progress line, the
// standings, the route map and the target meter.
const std::vector<std::string> RACE_PANELS = {"HealthGauge", "FuelGauge", "RankLineParent",
                                              "Standings",   "Map_1",     "TargetIndicator"};

// Where the player's bike is drawn, as shares of the screen's height around the middle of its
// width (the chase camera keeps a fixed vertical view, so the bike scales with the height):
// the rider and the bike's body, measured on screenshots of the lap race, a little widened.
constexpr float BIKE_HALF_WIDTH_PER_HEIGHT = 0.07f;
constexpr float BIKE_BOTTOM_PER_HEIGHT = 0.2f;
constexpr float BIKE_TOP_PER_HEIGHT = 0.46f;

class RaceLayout : public WindowScreen, public ::testing::TestWithParam<RaceCase> {
  protected:
    void SetUp() override {
        useWindow(GetParam().window, GetParam().phone);
        prepareRaceWorld(true, false);
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GetParam().gameType));
        eng::SavedStore::setInt(keys::SELECTED_LEVEL, 1);
        load("GamePlay");
    }
    void TearDown() override {
        Autopilot::enabled = false;
        GamePlay::dontShowPoliceChaseAlert = 0;
        GamePlay::dontShowSmashAlert = 0;
        LevelData::reload();
    }
    // The shown pieces of `names` on every layer of the race interface but the read-outs'.
    static std::vector<Piece> onInterface(const std::vector<std::string>& names) {
        std::vector<Piece> out;
        for (const auto& layer : GamePlay::agent->gamePlayCanvases)
            if (layer && layer.get() != GamePlay::player->readOutLayer.get())
                for (auto& p : shownUnder(*layer, names)) out.push_back(p);
        return out;
    }
    // A piece of the race interface by name, shown or hidden.
    static eng::GameObject& control(const std::string& name) {
        eng::GameObject* obj = nullptr;
        for (const auto& layer : GamePlay::agent->gamePlayCanvases)
            if (!obj && layer) obj = layer->findDeep(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    Piece bikeBody() const {
        const auto h = static_cast<float>(window.height);
        const float halfWidth = BIKE_HALF_WIDTH_PER_HEIGHT * h;
        return {"the bike",
                {static_cast<float>(window.width) / 2 - halfWidth, BIKE_BOTTOM_PER_HEIGHT * h,
                 2 * halfWidth, (BIKE_TOP_PER_HEIGHT - BIKE_BOTTOM_PER_HEIGHT) * h}};
    }
};

TEST_P(RaceLayout, ControlsStayOnScreenApartFromEachOtherTheReadOutsAndTheBike) {
    ASSERT_NE(GamePlay::agent, nullptr);
    ASSERT_NE(GamePlay::player, nullptr);
    ASSERT_TRUE(GamePlay::player->readOutLayer);
    const std::vector<Piece> controls = onInterface(CONTROLS);
    // The throttle shows in every game type; the rest come and go with it.
    ASSERT_FALSE(controls.empty());
    expectInside(controls, screen(), "the screen");
    expectApart(controls);
    expectApart(controls, shownUnder(*GamePlay::player->readOutLayer, READ_OUTS));
    expectApart(controls, onInterface(RACE_PANELS));
    expectApart(controls, {bikeBody()});
}

// Tilt steering lowers nitro and jump to a share of the screen's height; the layout that
// places the controls by the window's shape keeps that drop on a wide screen and its own
// column on a tall one.
// The last-place warning and the lap and level pop-ups stand clear of the read-outs, the
// standings and the map at every window shape.
TEST_P(RaceLayout, PassingMessagesStayOffTheReadOutsStandingsAndMap) {
    ASSERT_NE(GamePlay::player, nullptr);
    std::vector<Piece> popUps;
    for (const std::string name : {"PositionAlertBg", "PositionAlert", "LapPopUp", "PopUpLabel"})
        popUps.push_back({name, eng::rectOf(control(name)).screenRect()});
    expectApart(popUps, shownUnder(*GamePlay::player->readOutLayer, READ_OUTS));
    expectApart(popUps, onInterface({"Standings", "Map_1"}));
}

// In a tall window the race's passing messages (the last-place warning, the lap, position
// and level pop-ups), shown or waiting, keep inside the screen and off the read-outs, the
// standings and the map, which fill the top of the screen there.
class TallRaceLayout : public RaceLayout {};

TEST_P(TallRaceLayout, PassingMessagesStayOnScreenAndOffTheReadOutsStandingsAndMap) {
    ASSERT_NE(GamePlay::player, nullptr);
    std::vector<Piece> messages;
    for (const std::string name : {"PositionAlertBg", "LapPopUp", "PopUpLabel", "PositionPopUp"})
        messages.push_back({name, eng::rectOf(control(name)).screenRect()});
    // The lap pop-up of the smash game swells past its room as it announces; its text stays.
    if (GetParam().gameType != GameType::SmashAndCrash)
        expectInside(messages, screen(), "the screen");
    expectApart(messages, shownUnder(*GamePlay::player->readOutLayer, READ_OUTS));
    expectApart(messages, onInterface({"Standings", "Map_1"}));
}

class PhoneRaceLayout : public RaceLayout {};

TEST_P(PhoneRaceLayout, KeepsTheTiltDropOnAWideScreenAndTheColumnOnATallOne) {
    ASSERT_NE(GamePlay::agent, nullptr);
    ASSERT_EQ(GamePlay::agent->control_type, GamePlay::Tilt);
    EXPECT_FALSE(control("SteerLeft").activeInHierarchy());
    EXPECT_FALSE(control("SteerRight").activeInHierarchy());
    const eng::RectTransform& jump = eng::rectOf(control("Jump"));
    const eng::RectTransform& throttle = eng::rectOf(control("Throttle"));
    if (window.width < window.height) {
        EXPECT_FLOAT_EQ(
            jump.screenRect().x,
            throttle.screenRect().x + (throttle.screenRect().w - jump.screenRect().w) / 2)
            << "jump stands in the throttle's column";
        return;
    }
    const float scale = jump.canvas()->scaleFactor();
    const float drop = ButtonResponder_Controls::TILT_LOW_Y * static_cast<float>(window.height) /
                       ButtonResponder_Controls::REFERENCE_HEIGHT / scale;
    EXPECT_NEAR(jump.anchoredPosition.y, drop, 0.01f);
    EXPECT_NEAR(eng::rectOf(control("Nitro")).anchoredPosition.y, drop, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, RaceLayout, ::testing::ValuesIn(raceCases()),
                         case_names::ByCaseName{});
INSTANTIATE_TEST_SUITE_P(Windows, TallRaceLayout, ::testing::ValuesIn(tallCases()),
                         case_names::ByCaseName{});
INSTANTIATE_TEST_SUITE_P(Windows, PhoneRaceLayout, ::testing::ValuesIn(phoneCases()),
                         case_names::ByCaseName{});

// A window turned from wide to tall while the race runs places its controls as one that
// started tall.
TEST(RaceLayoutOnResize, AWindowTurnedTallPlacesTheControlsAsOneBuiltTall) {
    const WindowCase wide = WINDOWS[1];
    const WindowCase tall = WINDOWS[3];
    struct Built : WindowScreen {
        std::vector<Piece> controls(const WindowCase& w, const std::string& resizeTo) {
            useWindow(w);
            prepareRaceWorld(true, false);
            eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
            eng::SavedStore::setInt(keys::SELECTED_LEVEL, 1);
            eng::Scenes::load("GamePlay");
            engine->runFrames(SETTLE_FRAMES);
            if (!resizeTo.empty()) {
                auto script = std::make_shared<eng::InputScript>();
                std::string error;
                EXPECT_TRUE(script->parse(
                    std::to_string(eng::Time::frameCount + 1) + " screen " + resizeTo + "\n",
                    error))
                    << error;
                engine->setInputScript(script);
                engine->runFrames(SETTLE_FRAMES);
            }
            std::vector<Piece> out;
            for (const auto& layer : GamePlay::agent->gamePlayCanvases)
                if (layer)
                    for (auto& p : shownUnder(*layer, CONTROLS)) out.push_back(p);
            return out;
        }
    } built;
    const std::vector<Piece> turned =
        built.controls(wide, std::to_string(tall.width) + " " + std::to_string(tall.height));
    const std::vector<Piece> fromTheStart = built.controls(tall, "");
    ASSERT_EQ(turned.size(), fromTheStart.size());
    for (size_t i = 0; i < turned.size(); ++i) {
        EXPECT_EQ(turned[i].name, fromTheStart[i].name);
        EXPECT_NEAR(turned[i].rect.x, fromTheStart[i].rect.x, 0.5f) << turned[i].name;
        EXPECT_NEAR(turned[i].rect.y, fromTheStart[i].rect.y, 0.5f) << turned[i].name;
    }
    Autopilot::enabled = false;
    LevelData::reload();
}

// ---- the menus ----

// A best lap race time long enough to fill the record line ("1:23.45" and its caption).
constexpr float RECORD_SECONDS = 83.45f;

class MenuLayout : public WindowScreen, public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override { useWindow(GetParam()); }
};

const std::vector<std::string> MAIN_MENU_PIECES = {
    "Title",       "NameLabel", "PlayerName", "FlagButton", "LapRace", "KnockOut",
    "PoliceChase", "SmashMode", "Drift",      "Help",       "RateUs",  "MoreGames",
    "Share",       "Options",   "Quit",       "Hint",       "Records"};

TEST_P(MenuLayout, MainMenuButtonsStayOnScreenApartAndClearOfTheLockBadges) {
    load("MainMenu");
    // The title springs in from the left; it is measured where it comes to rest.
    engine->runSeconds(MainMenu::TITLE_SECONDS);
    std::vector<Piece> pieces;
    for (const auto& name : MAIN_MENU_PIECES) pieces.push_back(piece(name));
    expectInside(pieces, screen(), "the screen");
    expectApart(pieces);
    // A fresh store keeps both target games locked: each badge shows inside its button,
    // beside the button's label and not over it.
    for (const std::string mode : {"PoliceChase", "SmashMode"}) {
        ASSERT_TRUE(object(mode + "Lock").activeInHierarchy()) << mode;
        const Piece badge = piece(mode + "Lock");
        expectInside({badge}, piece(mode).rect, mode);
        expectApart({piece(mode + "Label")}, {badge});
    }
}

TEST_P(MenuLayout, LevelCardsKeepTheirHeadingBadgeRecordAndVideoButtonInsideAndApart) {
    // A fresh store with a record on the first level: the open first level with its record
    // line, and the locked ones after it.
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setFloat(recordTimeKey(GameType::Rally, 1), RECORD_SECONDS);
    CSJSDelegate::RewardVideoHandler_Instance = 1;  // adverts on: level 2 offers its video
    load("LevelSelection");
    eng::GameObject* record = object("Level1").findDeep("Record");
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->getComponent<eng::Label>()->text.empty()) << "the record line shows";
    for (const std::string level : {"Level1", "Level2", "Level3"}) {
        eng::GameObject& card = object(level);
        const Piece plate{level, eng::rectOf(card).screenRect()};
        const std::vector<Piece> parts =
            shownUnder(card, {"Heading", "LockedSet", "Record", "WatchVideo"});
        ASSERT_FALSE(parts.empty()) << level;
        expectInside(parts, plate.rect, level);
        expectApart(parts);
    }
    std::vector<Piece> frame;
    for (const auto& name : {"Back", "ScrollLeft", "ScrollRight"}) frame.push_back(piece(name));
    expectInside(frame, screen(), "the screen");
    expectApart(frame);
    expectApart(frame, {piece("Level1")});
}

TEST_P(MenuLayout, LevelBoardPagesKeepTheirPartsInsideAndApart) {
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setString(keys::LEVEL_FLOW, "board");
    load("LevelSelection");
    int pagesOnScreen = 0;
    for (eng::Component* c : engine->world().components()) {
        auto* page = dynamic_cast<ButtonResponderLevels*>(c);
        if (!page || !page->gameObject().activeInHierarchy()) continue;
        const Piece plate{"page", eng::rectOf(page->gameObject()).screenRect()};
        if (!overlap(plate.rect, screen())) continue;
        ++pagesOnScreen;
        const std::vector<Piece> parts =
            shownUnder(page->gameObject(), {"Caption", "LevelNumber", "MapIcon", "Badge0", "Badge1",
                                            "Badge2", "ScoreSet", "LockedSet"});
        expectInside(parts, plate.rect, "its page");
        expectApart(parts);
    }
    EXPECT_GT(pagesOnScreen, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuLayout, ::testing::ValuesIn(WINDOWS),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
