#pragma once
// The level board: the levels of the chosen game type as pages of one strip, 600 units apart,
// dragged with the pointer, coasting and snapping to the nearest page, with the theme picture
// of the centred level behind it. Runs the slide to a freshly unlocked level and opens it.
// One per "LevelSelection" scene of the board flow, on the strip; the pages are its children.
#include <array>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "ui/menu_scene_state.h"

namespace tr {

class ButtonListener;
class ButtonResponderLevels;
class MenuFocus;

class LevelsManager : public eng::Component {
  public:
    static constexpr float PAGE_STEP = 600;
    static constexpr float COASTING = 0.95f;
    // Below this per-frame movement a coasting strip snaps.
    static constexpr float SNAP_SPEED = 10;
    static constexpr float SNAP_SECONDS = 0.5f;
    static constexpr float SLIDE_SECONDS = 1.5f;
    // The locked-page label sits this share of the screen's height up.
    static constexpr float POP_UP_HEIGHT = 0.05f;
    // A press that moved the strip further than this is a drag (canvas units).
    static constexpr float DRAG_DISTANCE = 4;

    static inline LevelsManager*& agent = MenuSceneState::current.levelBoard;

    // ---- scene settings ----
    eng::TexturePtr lockTexture;
    eng::Ref<eng::Image> theme;
    eng::Ref<eng::GameObject> themeLock;
    eng::Ref<eng::Label> heading;
    std::vector<eng::TexturePtr> themeTextures;
    std::vector<eng::TexturePtr> mapTextures;
    std::array<eng::TexturePtr, 3> badgeTextures;
    eng::Color mapOpenColor = eng::Color::white();
    eng::Color mapBgColor = eng::Color::grey();
    eng::Template levelButtonTemplate;
    eng::Template fadeLabelTemplate;
    eng::Ref<eng::GameObject> loadingBg;
    std::array<eng::Color, 4> borderColors{};
    // The keys of the board: its buttons and every page, in reading order.
    eng::Ref<MenuFocus> focusKeys;
    // Buttons the keys reach after the last page.
    std::vector<eng::Ref<ButtonListener>> afterPages;

    // ---- state ----
    GameType gameType = GameType::None;
    int totalLevels = 0;
    int targetTheme = 1;
    int currentTheme = 0;
    int isTouched = 0;
    float prevX = 0;
    float scrollSpeed = 0;
    int centerFlag = 0;
    int animationFlag = 0;
    eng::Ref<eng::GameObject> snapAnchor;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void scrollToNextLevel();
    void unlockFreshLevel();
    void popUpLabel(float x, float y);
    void loading();
    // Snaps to the page `step` pages along (arrows, keys).
    void scrollBy(int step);
    // Opens a level: writes it as the one to ride and goes on to the bike.
    void openLevel(int level);

    ButtonResponderLevels* page(int level) const;
    // The page nearest the middle for a strip at anchored x.
    static int pageAt(float stripX);
    // The strip's anchored x that centres `level`.
    static float stripXFor(int level);
    // Whether the pointer let go after dragging the strip this frame or the last: a release
    // over a button after a drag is the end of the drag, not a press.
    bool justDragged() const;
    // A strip x kept between the first page and the last.
    float clampStrip(float x) const;

  private:
    void createPages();
    void readPointer();
    void snapTo(int level, float seconds);
    void showTheme();
    void followKeys();
    eng::RectTransform& strip() const;
    float pointerX() const;

    int freshLevel_ = 0;
    int focusedLevel_ = 0;
    // The page to take the focus as soon as it takes input again (after the unlock animation).
    int wantFocus_ = 0;
    float dragged_ = 0;
    int releasedFrame_ = -1;
};

}  // namespace tr
