/*
 * Builds the preview screen for a level: a title, a framed level picture, a record line, two
 * columns of racer strips, and the Back and Start buttons. The LevelReview component sits on the
 * canvas. The builder loads its flag and level pictures and hands it pointers to the labels and
 * pictures, whose text starts empty. An OrientationLayout on the same canvas gets a wide and a
 * tall place for the title, picture, record line and field. Both buttons and the back key call
 * methods of LevelReview. Registering the scene only stores the builder under its name.
 */
#include "scenes/level_review_scene.h"

#include "content/circuit_picture.h"
#include "content/library.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/level_data.h"
#include "race/sound_base.h"
#include "results/level_review.h"
#include "scenes/menu_kit.h"
#include "scenes/race/route_map.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"
#include "ui/orientation_layout.h"

namespace tr {
namespace {

using scenes::uiElement;
using scenes::uiImage;
using scenes::uiLabel;

// Wide screens: the picture on the left, the field on the right; tall ones: the picture above
// the field. Positions are canvas units from each element's anchor.
constexpr eng::Vec2 TITLE_SIZE{500, 64};
constexpr int TITLE_FONT = 44;
constexpr eng::Vec2 WIDE_TITLE{190, 230};
constexpr eng::Vec2 TALL_TITLE{0, -70};
constexpr float PICTURE_FRAME = 280;
constexpr float PICTURE_INSET = 20;
constexpr eng::Vec2 WIDE_PICTURE{190, 20};
constexpr eng::Vec2 TALL_PICTURE{0, -260};
// The record line under the picture.
constexpr eng::Vec2 RECORD_SIZE{PICTURE_FRAME, 40};
constexpr int RECORD_FONT = 26;
constexpr eng::Vec2 WIDE_RECORD{190, -150};
constexpr eng::Vec2 TALL_RECORD{0, -425};
constexpr eng::Vec2 FIELD_SIZE{700, 384};
constexpr eng::Vec2 WIDE_FIELD{-380, 20};
constexpr eng::Vec2 TALL_FIELD{0, -60};
constexpr int ROWS_PER_COLUMN = 8;
constexpr float COLUMN_X = 180;
constexpr float ROW_STEP = 48;
// A strip is 42 high in a row step of 48, which leaves a gap of 6. The flag and name offsets below
// are measured from the strip's middle, so they must stay within 170 of it on either side.
constexpr eng::Vec2 STRIP_SIZE{340, 42};
constexpr eng::Vec2 FLAG_SIZE{48, 32};
constexpr float FLAG_X = -138;
constexpr eng::Vec2 NAME_SIZE{250, 40};
constexpr float NAME_X = 30;
constexpr int NAME_FONT = 24;
const eng::Color STRIP = eng::Color(0.16f, 0.24f, 0.4f, 0.9f);
constexpr eng::Vec2 BUTTON_SIZE{200, 70};
constexpr eng::Vec2 BACK_POSITION{130, 60};
constexpr eng::Vec2 START_POSITION{-130, 60};

// Places racer i, counted from 0, in its column and row, and stores the strip, flag and name label
// in the same slot of the review's arrays. Rows are centred on the field: top is 48 * 7 / 2 = 168,
// so i = 0 lands at (-180, 168), i = 7 at (-180, -168), and i = 8 starts the right column at (180,
// 168). The field holds two columns, so i must stay below 16.
void buildRow(eng::GameObject& field, LevelReview& review, int i) {
    const auto slot = static_cast<size_t>(i);
    const float x = i < ROWS_PER_COLUMN ? -COLUMN_X : COLUMN_X;
    const float top = ROW_STEP * (ROWS_PER_COLUMN - 1) * 0.5f;
    const float y = top - ROW_STEP * static_cast<float>(i % ROWS_PER_COLUMN);
    eng::Image& strip =
        uiImage(field, "Racer" + std::to_string(i + 1), STRIP, scenes::MIDDLE, {x, y}, STRIP_SIZE);
    strip.rounded = true;
    review.imgStrips[slot] = &strip;
    eng::GameObject& flag =
        uiElement(strip.gameObject(), "Flag", scenes::MIDDLE, {FLAG_X, 0}, FLAG_SIZE);
    review.rwFlags[slot] = &flag.addComponent<eng::Picture>();
    eng::Label& name =
        uiLabel(strip.gameObject(), "Name", "", NAME_FONT, scenes::MIDDLE, {NAME_X, 0}, NAME_SIZE);
    name.alignment = eng::TextAlign::MiddleLeft;
    review.playerNameLabels[slot] = &name;
}

void fillPictures(LevelReview& review) {
    for (int i = 0; i < LevelReview::ROWS; ++i)
        review.flagImages[static_cast<size_t>(i)] = content::flag(i);
    const LevelData& data = LevelData::get();
    for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n) {
        const LevelInfo* info = data.level(n);
        // A level without data still pushes a null picture. Without it the later pictures would
        // move down one place, and index n - FIRST_LEVEL would no longer belong to level n.
        review.levelImages.push_back(
            info ? content::circuitPicture(info->waypoints, race_scene::MAP_SIZE) : nullptr);
    }
}

void buildLevelReview() {
    scenes::freshMenuScene();
    createSoundBase();
    scenes::backdropCamera();
    eng::GameObject& ui = scenes::canvas("ReviewCanvas", 10);
    auto& layout = ui.addComponent<OrientationLayout>();
    auto& review = ui.addComponent<LevelReview>();
    fillPictures(review);

    eng::Label& title = uiLabel(ui, "LevelName", "", TITLE_FONT, {0, 0.5f}, WIDE_TITLE, TITLE_SIZE);
    review.levelNameLabel = &title;
    // The first anchor and position are for wide screens, the second pair for tall ones. The wide
    // pair repeats what the label was created with, so change both together.
    layout.place(eng::rectOf(title.gameObject()), {0, 0.5f}, WIDE_TITLE, {0.5f, 1}, TALL_TITLE);

    eng::Image& frame = uiImage(ui, "PictureFrame", scenes::CARD_PLATE, {0, 0.5f}, WIDE_PICTURE,
                                eng::Vec2(PICTURE_FRAME));
    frame.rounded = true;
    // The picture is a child of the frame, so placing the frame moves both. Its side is 280 - 20 =
    // 260, which leaves a border of 10 all round.
    eng::GameObject& picture = uiElement(frame.gameObject(), "LevelPicture", scenes::MIDDLE, {0, 0},
                                         eng::Vec2(PICTURE_FRAME - PICTURE_INSET));
    review.rwLevelDisplay = &picture.addComponent<eng::Picture>();
    layout.place(eng::rectOf(frame.gameObject()), {0, 0.5f}, WIDE_PICTURE, {0.5f, 1}, TALL_PICTURE);

    eng::Label& record =
        uiLabel(ui, "Record", "", RECORD_FONT, {0, 0.5f}, WIDE_RECORD, RECORD_SIZE);
    review.recordLabel = &record;
    layout.place(eng::rectOf(record.gameObject()), {0, 0.5f}, WIDE_RECORD, {0.5f, 1}, TALL_RECORD);

    eng::GameObject& field = uiElement(ui, "Field", {1, 0.5f}, WIDE_FIELD, FIELD_SIZE);
    // The strips are children of the field, so the one placement that follows moves the whole grid
    // between its wide and tall positions.
    for (int i = 0; i < LevelReview::ROWS; ++i) buildRow(field, review, i);
    layout.place(eng::rectOf(field), {1, 0.5f}, WIDE_FIELD, scenes::MIDDLE, TALL_FIELD);

    // The callbacks hold this Ref and test it before each call, so they do nothing once it is
    // empty.
    eng::Ref<LevelReview> r = &review;
    auto& keys = ui.addComponent<MenuFocus>();
    ActionButton& back =
        scenes::menuButton(ui, "Back", "Back", {0, 0}, BACK_POSITION, BUTTON_SIZE, [r] {
            if (r) r->GoToLevels();
        });
    ActionButton& start =
        scenes::menuButton(ui, "Start", "Start", {1, 0}, START_POSITION, BUTTON_SIZE, [r] {
            if (r) r->StartGame();
        });
    keys.add(back);
    keys.add(start);
    // Start gets the first focus and is the autopilot's choice too, while the back key does the
    // same as the Back button.
    keys.focus(start);
    keys.autopilotChoice = &start;
    keys.onBack = [r] {
        if (r) r->GoToLevels();
    };
    review.loading = &scenes::loadingOverlay(ui);
}

}  // namespace

void registerLevelReviewScene() {
    eng::Scenes::registerScene("LevelReview", buildLevelReview);
}

}  // namespace tr
