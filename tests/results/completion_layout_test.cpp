// The completion screen fits the window: at landscape, square-ish and portrait sizes every
// shown part lies inside the screen and no two parts overlap, with and without the table.
#include "results/completion_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../case_names.h"
#include "../support/screen_pieces.h"
#include "completion_fixture.h"

namespace tr::test {
namespace {

// Ends races at several window sizes and measures the completion screen's parts in screen pixels.
// The parameterised test sizes the window, finishes the race, then checks the title, result block
// and table against the window and each other, and the block's rows in the same way. A further
// test checks the stacking order in a portrait window. Rectangles have their origin at the bottom
// left, with y growing upwards.
struct LayoutCase {
    int width;
    int height;
    GameType gameType;
    Outcome reached;
};
// Leaves the outcome out, so two cases that differ in nothing else would get the same name, which
// GoogleTest refuses.
std::string caseName(const LayoutCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "GameType" +
           std::to_string(toCode(c.gameType));
}
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << caseName(c);
}

using Part = test_support::ScreenPiece;
using test_support::overlap;

// The smallest rectangle around both. {0, 0, 10, 10} and {5, 8, 10, 10} give {0, 0, 15, 18}.
eng::Rect unite(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

class CompletionLayoutFit : public CompletionRace,
                            public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // The result block's shown rows; the badge counts with its ribbon, the halo behind it not.
    std::vector<Part> blockRows() {
        std::vector<Part> rows;
        for (auto* obj : screen().rightContent->children()) {
            // Inactive rows are skipped because they keep a rectangle without being drawn, and
            // would be reported as overlaps.
            if (!obj->activeSelf() || obj->name == "WinEffect") continue;
            eng::Rect r = eng::rectOf(*obj).screenRect();
            for (auto* c : obj->children())
                if (c->activeSelf() && c->name == "Ribbon")
                    r = unite(r, eng::rectOf(*c).screenRect());
            rows.push_back({obj->name, r});
        }
        return rows;
    }
    void expectInside(const Part& p) {
        const LayoutCase& c = GetParam();
        constexpr float EDGE = 0.5f;
        // Half a pixel of rounding is allowed at every edge: in an 800 pixel window a right edge
        // at 800.5 passes.
        EXPECT_GE(p.rect.x, -EDGE) << p.name;
        EXPECT_GE(p.rect.y, -EDGE) << p.name;
        EXPECT_LE(p.rect.x + p.rect.w, static_cast<float>(c.width) + EDGE) << p.name;
        EXPECT_LE(p.rect.y + p.rect.h, static_cast<float>(c.height) + EDGE) << p.name;
    }
    // Compares each pair once. Parts must be siblings in the layout, since a part inside another
    // would count as an overlap.
    void expectApart(const std::vector<Part>& parts) {
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(parts[i].rect, parts[j].rect))
                    << parts[i].name << " overlaps " << parts[j].name;
    }
};

TEST_P(CompletionLayoutFit, NothingClippedNothingOverlapping) {
    const LayoutCase& c = GetParam();
    // Must come before finish(), because it replaces the engine and with it the loaded scene.
    useScreen(c.width, c.height);
    finish(c.gameType, 1, c.reached, 2);
    engine->runFrames(2);
    std::vector<Part> blocks = {
        {"LevelTitle", eng::rectOf(screen().levelLabel->gameObject()).screenRect()},
        {"RightContent", eng::rectOf(*screen().rightContent).screenRect()}};
    const eng::GameObject& table = *screen().imgStrips[0]->gameObject().parent();
    EXPECT_EQ(table.activeSelf(), c.gameType == GameType::Rally);
    if (table.activeSelf()) {
        blocks.push_back({"Table", eng::rectOf(const_cast<eng::GameObject&>(table)).screenRect()});
        for (const auto& strip : screen().imgStrips) {
            const Part row{strip->gameObject().name, eng::rectOf(strip->gameObject()).screenRect()};
            expectInside(row);
            // blocks.back() is the table pushed just above. The strips stay out of blocks, as they
            // lie on the table and would fail expectApart().
            EXPECT_TRUE(overlap(row.rect, blocks.back().rect)) << row.name << " off its table";
        }
    }
    for (const Part& p : blocks) expectInside(p);
    expectApart(blocks);
    const std::vector<Part> rows = blockRows();
    for (const Part& p : rows) expectInside(p);
    expectApart(rows);
    // The smallest text, the table's rows, stays readable.
    constexpr float MIN_TEXT_PIXELS = 12;
    // The size on screen is the font size times the label's scale within the canvas times the
    // canvas's scale to the window. A size of 24 at scales 1 and 0.6 shows as 14.4 pixels and
    // passes.
    const eng::Label& name = *screen().playerNameLabels[0];
    const float pixels = static_cast<float>(name.fontSize) *
                         eng::rectOf(name.gameObject()).scaleInCanvas() *
                         eng::rectOf(name.gameObject()).canvas()->scaleFactor();
    EXPECT_GE(pixels, MIN_TEXT_PIXELS);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, CompletionLayoutFit,
    ::testing::Values(LayoutCase{800, 600, GameType::Rally, Outcome::Finished},
                      LayoutCase{1280, 720, GameType::Rally, Outcome::Finished},
                      LayoutCase{1920, 1080, GameType::Rally, Outcome::Finished},
                      LayoutCase{540, 960, GameType::Rally, Outcome::Finished},
                      LayoutCase{2560, 720, GameType::Rally, Outcome::Finished},
                      LayoutCase{800, 600, GameType::HP, Outcome::TimeUp},
                      LayoutCase{540, 960, GameType::HP, Outcome::TimeUp},
                      LayoutCase{1280, 720, GameType::SmashAndCrash, Outcome::TargetWon}),
    case_names::ByCaseName());

TEST_F(CompletionRace, APortraitWindowStacksTheResultUnderTheTable) {
    useScreen(540, 960);
    finish(GameType::Rally, 1, Outcome::Finished, 1);
    const eng::Rect block = eng::rectOf(*screen().rightContent).screenRect();
    const eng::Rect table = eng::rectOf(*screen().imgStrips[0]->gameObject().parent()).screenRect();
    // The block's top edge may reach the table's bottom edge, with half a pixel for rounding.
    EXPECT_LT(block.y + block.h, table.y + 0.5f);
}

}  // namespace
}  // namespace tr::test
