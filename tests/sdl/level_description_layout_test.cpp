// The level selection's goal line, laid out with the interface font the window draws it in, at
// the window shapes a player uses and for every game type: the whole goal is drawn, inside its
// box and the window, its lines broken only between words, and its box clear of the cards,
// their video buttons and the screen's buttons. Needs DejaVu Sans and skips without it. Built
// only with the windowed backend.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../case_names.h"
#include "menus/help_screen.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/sdl/font.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "scenes/registry.h"

namespace tr {
namespace {

struct DescriptionCase {
    int width, height;
    GameType gameType;
};
std::string caseName(const DescriptionCase& c) {
    return "Window" + case_names::number(c.width) + "x" + case_names::number(c.height) +
           "_GameType" + case_names::number(c.gameType);
}
void PrintTo(const DescriptionCase& c, std::ostream* os) {
    *os << caseName(c);
}
std::vector<DescriptionCase> cases() {
    std::vector<DescriptionCase> out;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{540, 960}})
        for (const GameType g : GAME_TYPES) out.push_back({w, h, g});
    return out;
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A drawn glyph's quad is at most this far (pixels) past its pen box, for anti-aliasing.
constexpr float GLYPH_BLEED = 1;

class LevelDescriptionLayout : public ::testing::TestWithParam<DescriptionCase> {
  protected:
    void SetUp() override {
        std::string error;
        if (!fonts.init("", error)) GTEST_SKIP() << "no DejaVu Sans here: " << error;
        const DescriptionCase c = GetParam();
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        engine = std::make_unique<eng::Engine>(
            eng::EngineConfig{}, std::make_unique<eng::HeadlessBackend>(c.width, c.height));
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(c.gameType));
        engine->loadNow("LevelSelection");
        engine->runFrames(2);
        eng::GameObject* tips = eng::findObject("Tips");
        ASSERT_NE(tips, nullptr);
        label = tips->getComponent<eng::Label>();
        ASSERT_NE(label, nullptr);
        box = eng::rectOf(*tips).screenRect();
        const eng::Canvas* canvas = eng::rectOf(*tips).canvas();
        ASSERT_NE(canvas, nullptr);
        // The renderer's own rounding of the label's size on this canvas.
        pixels = static_cast<int>(
            std::lround(static_cast<float>(label->fontSize) * canvas->scaleFactor()));
        block =
            eng::text::layoutText(fonts.atlas, fonts.face(label->bold), fonts.faceId(label->bold),
                                  pixels, label->text, box, label->alignment);
    }

    eng::text::Fonts fonts;
    std::unique_ptr<eng::Engine> engine;
    const eng::Label* label = nullptr;
    eng::Rect box;
    int pixels = 0;
    eng::text::TextBlock block;
};

TEST_P(LevelDescriptionLayout, ShowsTheWholeGoalInsideItsBox) {
    const DescriptionCase c = GetParam();
    const std::string goal = HelpScreen::goalOf(c.gameType);
    EXPECT_EQ(label->text, goal);
    const auto drawn = static_cast<size_t>(
        std::count_if(goal.begin(), goal.end(), [](char ch) { return ch != ' ' && ch != '\n'; }));
    EXPECT_EQ(block.glyphs.size(), drawn) << "every letter of the goal is drawn once";
    const float lineHeight = std::round(fonts.face(label->bold).lineHeight(pixels));
    const auto lines = std::lround((block.top - block.bottom) / lineHeight);
    EXPECT_GE(lines, 1);
    EXPECT_LE(block.top, box.y + box.h) << lines << " lines overflow the box's top";
    EXPECT_GE(block.bottom, box.y) << lines << " lines overflow the box's bottom";
    for (const auto& g : block.glyphs) {
        EXPECT_GE(g.x0, std::max(box.x, 0.0f) - GLYPH_BLEED) << "cut at the left";
        EXPECT_LE(g.x1, std::min(box.x + box.w, static_cast<float>(c.width)) + GLYPH_BLEED)
            << "cut at the right";
    }
}

// Glyphs that follow on one line are in reading order and never drawn over each other; a new
// line starts only where the goal has a space, so no word is split between lines.
TEST_P(LevelDescriptionLayout, BreaksLinesOnlyBetweenWords) {
    const std::string& text = label->text;
    std::vector<size_t> letters;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\n') letters.push_back(i);
    ASSERT_EQ(letters.size(), block.glyphs.size());
    for (size_t k = 1; k < block.glyphs.size(); ++k) {
        const auto& before = block.glyphs[k - 1];
        const auto& glyph = block.glyphs[k];
        const bool newLine = glyph.x0 < before.x0;
        if (newLine) {
            EXPECT_EQ(text[letters[k] - 1], ' ')
                << "a line starts inside a word at \"" << text.substr(letters[k]) << "\"";
        } else {
            EXPECT_GE(glyph.x0 + GLYPH_BLEED, before.x1 - (before.x1 - before.x0) / 2)
                << "two letters drawn over each other at " << text.substr(letters[k]);
        }
    }
}

TEST_P(LevelDescriptionLayout, KeepsClearOfTheCardsAndButtons) {
    std::vector<eng::GameObject*> others;
    for (const char* name : {"Heading", "Back", "ScrollLeft", "ScrollRight"})
        others.push_back(eng::findObject(name));
    for (eng::GameObject* card : eng::findObject("Levels")->children()) {
        others.push_back(card);
        others.push_back(card->findDeep("WatchVideo"));
    }
    for (eng::GameObject* other : others) {
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(overlap(box, eng::rectOf(*other).screenRect())) << other->name;
    }
}

// A portrait phone has height to spare: the cards hang just under the heading, with no empty
// band between them, and the goal follows close under the cards.
TEST_P(LevelDescriptionLayout, APortraitWindowLeavesNoBandAboveTheCards) {
    const DescriptionCase c = GetParam();
    if (c.width >= c.height) return;
    const eng::Rect heading = eng::rectOf(*eng::findObject("Heading")).screenRect();
    const eng::Rect card = eng::rectOf(*eng::findObject("Levels")->child(0)).screenRect();
    const float band = heading.y - (card.y + card.h);
    EXPECT_GE(band, 0) << "the cards reach into the heading";
    EXPECT_LE(band, 0.05f * static_cast<float>(c.height)) << "an empty band above the cards";
    EXPECT_LE(card.y - (box.y + box.h), 0.15f * static_cast<float>(c.height))
        << "an empty band between the cards and the goal";
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelDescriptionLayout, ::testing::ValuesIn(cases()),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr
#endif
