// The race read-outs' layout, computed headless: at every window size and in every game type
// each read-out lies inside the screen and overlaps neither another read-out nor the other
// interface pieces (standings, route map, target meter, controls, gauges).
#include "hud/read_out_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../case_names.h"
#include "../race/race_fixture.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

// Checks the race interface by comparing rectangles in screen pixels, with nothing drawn. A test
// loads a race, resizes the window through scripted input, runs frames so that the new size takes
// hold, and then collects the pieces on show and tests them for overlap. The notice, target arrow
// and rival label suites derive from ReadOutLayoutTest to share these helpers, and the last two
// repeat their checks frame after frame as the race moves. Screen y grows upwards, so a
// rectangle's y is its lower edge. The list below joins the read-outs of all game types; those not
// on show are passed over.
const std::vector<std::string> READ_OUTS = {
    "PositionCaption", "Position",     "Superscript",  "FieldSize",    "RaceClock", "Lap",
    "Clock",           "TimeCaption",  "TimeBarFrame", "CountCaption", "Count",     "SpeedCaption",
    "Speed",           "NitroCaption", "NitroCount"};
// These names are looked up in each interface layer except the read-outs' own, and a name with no
// visible object is skipped.
const std::vector<std::string> NEIGHBOURS = {
    "Standings", "Map_1", "TargetIndicator", "Caption", "PauseButton", "SteerLeft", "SteerRight",
    "Throttle",  "Jump",  "Nitro",           "Livery",  "HealthGauge", "FuelGauge"};

struct LayoutCase {
    int width, height;
    GameType gameType;
};
// Gives names such as "540x960_GameType1". Size and game type together keep them distinct within a
// suite, and the underscore is the only sign besides letters and digits.
std::string caseName(const LayoutCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_GameType" +
           std::to_string(toCode(c.gameType));
}
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << caseName(c);
}

// The comparisons are strict, so pieces that only touch do not overlap: with a from 0 to 10 and b
// starting at 10, the test 10 < 10 fails and the answer is false.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
std::string text(const eng::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

class ReadOutLayoutTest : public RaceScene, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // The rectangle is a copy taken when the piece was collected and does not follow later
    // movement, so a test over many frames must collect again.
    struct Piece {
        std::string name;
        eng::Rect rect;
    };
    void SetUp() override { prepareRaceWorld(true, false); }
    // Sets the screen size from the next frame on, as a window resize would.
    // With `throttle`, the throttle is held from then on too.
    void resize(int width, int height, bool throttle = false) {
        auto script = std::make_shared<eng::InputScript>();
        std::string error;
        // Script frame numbers are absolute. At frame 30 the lines become "31 screen 540 960" and,
        // with the throttle, "31 press Up".
        const std::string frame = std::to_string(eng::Time::frameCount + 1);
        const std::string line = frame + " screen " + std::to_string(width) + " " +
                                 std::to_string(height) + "\n" +
                                 (throttle ? frame + " press Up\n" : "");
        // A failed ASSERT in a helper leaves only the helper, and the calling test runs on.
        ASSERT_TRUE(script->parse(line, error)) << error;
        engine.setInputScript(script);
    }
    // The shown pieces of `names` under `root`, by their screen rectangles.
    static std::vector<Piece> shown(const eng::GameObject& root,
                                    const std::vector<std::string>& names) {
        std::vector<Piece> out;
        for (const auto& name : names) {
            eng::GameObject* obj = root.findDeep(name);
            // A name that does not exist is dropped just like a hidden piece, so callers check
            // that enough pieces came back.
            if (!obj || !obj->activeInHierarchy()) continue;
            out.push_back({name, eng::rectOf(*obj).screenRect()});
        }
        return out;
    }
};

TEST_P(ReadOutLayoutTest, ReadOutsStayOnScreenAndClearOfEachOtherAndTheInterface) {
    const LayoutCase& c = GetParam();
    loadRace(c.gameType, 1);
    resize(c.width, c.height);
    // The new size arrives only with the next frame, and the rest give the layout time to follow
    // it.
    frames(30);
    ASSERT_EQ(eng::Input::screenWidth(), c.width);
    ASSERT_TRUE(bike().readOutLayer);
    const auto readOuts = shown(*bike().readOutLayer, READ_OUTS);
    // With an empty or very short list the loops below would pass without testing much.
    ASSERT_GE(readOuts.size(), 6u);
    std::vector<Piece> others;
    // The read-outs' own layer is left out, so that they are not measured against themselves, and
    // empty layer slots are skipped.
    for (const auto& layer : race().gamePlayCanvases)
        if (layer && layer.get() != bike().readOutLayer.get())
            for (auto& p : shown(*layer, NEIGHBOURS)) others.push_back(p);
    ASSERT_FALSE(others.empty());
    const eng::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    for (size_t i = 0; i < readOuts.size(); ++i) {
        const eng::Rect& r = readOuts[i].rect;
        // The screen starts at 0, 0, so its width and height serve directly as the right and top
        // edges.
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.w <= screen.w &&
                    r.y + r.h <= screen.h)
            << readOuts[i].name << " " << text(r) << " leaves the screen";
        // Stopping at i compares each pair once and never a read-out with itself: three read-outs
        // give the pairs 1-0, 2-0 and 2-1.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(r, readOuts[j].rect))
                << readOuts[i].name << " " << text(r) << " overlaps " << readOuts[j].name << " "
                << text(readOuts[j].rect);
        for (const auto& o : others)
            EXPECT_FALSE(overlap(r, o.rect)) << readOuts[i].name << " " << text(r) << " overlaps "
                                             << o.name << " " << text(o.rect);
    }
}

// Crosses four window sizes, the last of them portrait, with each entry of GAME_TYPES, so a type
// added there is tested at all four sizes.
std::vector<LayoutCase> allCases() {
    std::vector<LayoutCase> out;
    for (auto [w, h] : {std::pair{800, 600}, {1280, 720}, {1920, 1080}, {540, 960}})
        for (const GameType g : GAME_TYPES) out.push_back({w, h, g});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadOutLayoutTest, ::testing::ValuesIn(allCases()),
                         case_names::ByCaseName{});

// A class of its own lets this suite have its own list of cases while it inherits resize and
// shown.
class KnockOutNoticeTest : public ReadOutLayoutTest {};

// The knock-out notice, both the rival's and the player's, stands on the screen clear of every
// read-out, of the lap pop-up (a rival goes out as a lap ends) and of the race's buttons at
// every window shape.
TEST_P(KnockOutNoticeTest, StandsClearOfTheReadOuts) {
    const LayoutCase& c = GetParam();
    // The type is fixed here; the one in the case only goes into the test's name.
    loadRace(GameType::KnockOut, 1);
    resize(c.width, c.height);
    frames(30);
    ASSERT_TRUE(bike().readOutLayer);
    std::vector<Piece> others = shown(*bike().readOutLayer, READ_OUTS);
    ASSERT_GE(others.size(), 6u);
    eng::GameObject& hud = *race().gamePlayCanvases[0];
    eng::GameObject* lap = hud.findDeep("LapPopUp");
    ASSERT_TRUE(lap);
    // Added directly and not through shown, so its place counts even while the pop-up is hidden.
    others.push_back({"LapPopUp", eng::rectOf(*lap).screenRect()});
    for (const Piece& button : shown(hud, {"PauseButton", "Jump", "Nitro", "Livery", "Throttle"}))
        others.push_back(button);
    // With 0 the player is still in the race and the notice is a rival's; with 1 it is the
    // player's own.
    for (const int knockedOut : {0, 1}) {
        race().player->isKnockedOut = knockedOut;
        race().popUpKOLabel();
        eng::GameObject* notice = nullptr;
        // A destroyed object can still be listed among the children, so one awaiting destruction
        // is passed over and the live notice is taken.
        for (eng::GameObject* child : hud.children())
            if (child->name == "KOLabel" && !child->pendingDestroy()) notice = child;
        ASSERT_TRUE(notice);
        const eng::Rect r = eng::rectOf(*notice).screenRect();
        EXPECT_TRUE(r.y >= 0 && r.y + r.h <= static_cast<float>(c.height)) << text(r);
        for (const Piece& o : others)
            EXPECT_FALSE(overlap(r, o.rect))
                << "notice " << text(r) << " overlaps " << o.name << " " << text(o.rect);
        eng::destroy(notice);
        // Destruction is deferred, and this frame lets the first notice go before the second one
        // is raised.
        frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, KnockOutNoticeTest,
                         ::testing::Values(LayoutCase{800, 600, GameType::KnockOut},
                                           LayoutCase{1280, 720, GameType::KnockOut},
                                           LayoutCase{1920, 1080, GameType::KnockOut},
                                           LayoutCase{540, 960, GameType::KnockOut}),
                         case_names::ByCaseName{});

// Derives from the layout fixture for its resize helper and takes only police chase cases.
class TargetMarkerTest : public ReadOutLayoutTest {};

// Through the police chase's opening, the camera's introduction of the first target among it,
// the arrow over the target (grown with its distance) never reaches up into the read-outs.
TEST_P(TargetMarkerTest, TheArrowOverTheTargetStaysUnderTheReadOuts) {
    const LayoutCase& c = GetParam();
    loadRace(GameType::HP, 1);
    // The throttle is held from the same frame as the resize, so the bike rides on while the arrow
    // is watched.
    resize(c.width, c.height, true);
    frames(2);
    ASSERT_TRUE(bike().readOutLayer);
    eng::GameObject* strip = bike().readOutLayer->findDeep("ReadOuts");
    ASSERT_TRUE(strip);
    // Most frames may be skipped below, so these flags prove at the end that the introduction took
    // place and, in landscape windows, that an arrow was really measured.
    bool introduced = false, seen = false;
    for (int frame = 0; frame < 600; ++frame) {
        frames(1);
        introduced = introduced || race().speedFlag == GamePlay::FOCUS_TARGET_INTRO;
        // The target is fetched again on each frame because it may be missing or change during the
        // chase.
        eng::GameObject* held = race().targetOpponent.get();
        const auto* target = held ? held->getComponent<Opponent>() : nullptr;
        if (!target || !target->pointer || !target->pointer->activeInHierarchy()) continue;
        // Shrunk away: not drawn.
        if (target->pointer->transform.localScale.y <= 0) continue;
        eng::Vec2 tip, top;
        // When the marker has no place on the screen, tip and top are not used.
        if (!target->markerOnScreen(c.width, c.height, tip, top)) continue;
        // An arrow whose tip lies outside the window is not judged, even if part of it could reach
        // in.
        if (tip.x < 0 || tip.x > static_cast<float>(c.width) || tip.y < 0 ||
            tip.y > static_cast<float>(c.height))
            continue;
        seen = true;
        const eng::Rect band = eng::rectOf(*strip).screenRect();
        // The strip's y is its lower edge, so the arrow's top may touch it but not pass it: with
        // the strip from 640, a top of 640 passes and 641 fails.
        EXPECT_LE(top.y, band.y) << "frame " << eng::Time::frameCount << ": the arrow's top at "
                                 << top.y << " reaches the read-outs from " << band.y;
    }
    EXPECT_TRUE(introduced) << "no target introduction";
    // A portrait window's strip lies over the road's far end, where the target rides then:
    // there the arrow may stay shrunk away all along.
    if (c.width > c.height) {
        EXPECT_TRUE(seen) << "the arrow never came into view";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TargetMarkerTest,
                         ::testing::Values(LayoutCase{800, 600, GameType::HP},
                                           LayoutCase{1280, 720, GameType::HP},
                                           LayoutCase{540, 960, GameType::HP}),
                         case_names::ByCaseName{});

// Needs no race, since topFor depends only on the window size and the layout's own values. A
// smaller top lies lower on the screen, which is what the last check asks of the portrait strip.
TEST(ReadOutLayout, APortraitWindowDropsTheStripBelowTheStandingsAndMap) {
    ReadOutLayout layout;
    EXPECT_FLOAT_EQ(layout.topFor(1280, 720), layout.landscapeTop);
    EXPECT_FLOAT_EQ(layout.topFor(540, 960), layout.portraitTop);
    EXPECT_LT(layout.portraitTop, layout.landscapeTop);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// Its cases are all lap races, because the windows are what vary here.
class RivalLabelTest : public ReadOutLayoutTest {};

// Through the countdown and the first fifteen seconds of racing, the throttle held so the bike
// rides up to the rivals, every rival label the camera shows stays clear of the read-out strip and
// of the race's buttons (in a portrait window the right-hand column of them).
TEST_P(RivalLabelTest, NoShownRivalLabelCoversTheReadOutsOrTheButtons) {
    const LayoutCase& c = GetParam();
    loadRace(c.gameType, 1);
    resize(c.width, c.height, true);
    frames(2);
    ASSERT_TRUE(bike().readOutLayer);
    eng::GameObject* strip = bike().readOutLayer->findDeep("ReadOuts");
    ASSERT_TRUE(strip);
    ASSERT_TRUE(race().opponentsParent);
    const std::vector<std::string> buttons = {"PauseButton", "SteerLeft", "SteerRight", "Throttle",
                                              "Jump",        "Nitro",     "Livery"};
    bool anyShown = false;
    for (int frame = 0; frame < 900; ++frame) {
        frames(1);
        // The strip and the visible buttons are measured afresh on each frame, so a rival label is
        // compared with where they stand at that moment.
        const eng::Rect band = eng::rectOf(*strip).screenRect();
        const std::vector<Piece> shownButtons = shown(*race().gamePlayCanvases[0], buttons);
        const eng::GameObject& field = *race().opponentsParent;
        for (int i = 0; i < field.childCount(); ++i) {
            // Children without an Opponent or a position label, and labels that are hidden, have
            // nothing to measure.
            const auto* opp = field.child(i)->getComponent<Opponent>();
            if (!opp || !opp->positionLabel ||
                !opp->positionLabel->gameObject().activeInHierarchy())
                continue;
            // A label scaled down to nothing is still active but covers no part of the screen.
            if (opp->positionLabel->transform().localScale.x <= 0) continue;
            eng::Rect r;
            if (!opp->labelScreenRect(c.width, c.height, r)) continue;
            const eng::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
            // A label wholly outside the window cannot cover anything, and one that only touches
            // its edge counts as outside.
            if (!overlap(r, screen)) continue;
            // Set after all the filters, so a true value means at least one visible label was
            // really compared; otherwise the test could pass with nothing checked.
            anyShown = true;
            EXPECT_FALSE(overlap(r, band))
                << "frame " << eng::Time::frameCount << ": " << opp->positionLabel->text << " "
                << text(r) << " covers the read-outs " << text(band);
            for (const Piece& b : shownButtons)
                EXPECT_FALSE(overlap(r, b.rect))
                    << "frame " << eng::Time::frameCount << ": " << opp->positionLabel->text << " "
                    << text(r) << " covers " << b.name << " " << text(b.rect);
        }
    }
    EXPECT_TRUE(anyShown) << "no rival label came into view";
}

INSTANTIATE_TEST_SUITE_P(Screens, RivalLabelTest,
                         ::testing::Values(LayoutCase{540, 960, GameType::Rally},
                                           LayoutCase{800, 600, GameType::Rally},
                                           LayoutCase{1280, 720, GameType::Rally}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
