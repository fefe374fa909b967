/*
 * Registers one scene per level, each of which creates a ThemeHolder carrying a sky texture and a
 * set of road block templates. Nothing is built at registration: the scene's function finds the
 * level's theme when it runs, and each template keeps its theme and variant until a block is made
 * from it. A theme is an index into the tables of names and colours here, so levels with the same
 * index share a look.
 */
#include "scenes/theme_scenes.h"

#include <string>

#include "content/library.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "progress/progress_keys.h"
#include "race/level_data.h"
#include "race/road_units.h"
#include "race/theme_holder.h"
#include "scenes/scene_kit.h"

namespace tr {
namespace {

// Every road block of every look has this length, so the lap rounding and the recycling work
// alike in all levels.
constexpr float ROAD_BLOCK_LENGTH = 400;
// Meshes that start at their near edge are moved back by this much, 200 units, to centre them on
// the block's origin.
constexpr float HALF_BLOCK = ROAD_BLOCK_LENGTH * 0.5f;
constexpr float ROAD_WIDTH = 44;
constexpr int BLOCKS_PER_THEME = 5;
constexpr float POST_SPACING = 40;
constexpr int CLUSTERS_PER_VERGE = 2;
constexpr int DRESSING_VARIANTS = 5;
// A quarter of the 200 units between two clusters on the same verge.
constexpr float LEFT_SHIFT = 50;
constexpr float POST_X = 25;

// The position in this table is the theme number, and the two colour tables follow the same order.
// If THEME_COUNT grows without a new row here, the added name is a null pointer.
const char* const THEME_NAMES[LevelData::THEME_COUNT] = {"Countryside", "Desert", "City",
                                                         "Snowfield", "Coast at Dusk"};

// Post colours per look: the flicker of posts along the verge is what makes speed felt.
constexpr eng::Color POST_COLORS[LevelData::THEME_COUNT] = {{0.95f, 0.95f, 0.95f},
                                                            {0.85f, 0.45f, 0.2f},
                                                            {1.0f, 0.85f, 0.1f},
                                                            {0.9f, 0.1f, 0.1f},
                                                            {0.2f, 0.8f, 0.9f}};
constexpr eng::Color BORDER_COLORS[LevelData::THEME_COUNT] = {{0.7f, 0.7f, 0.72f},
                                                              {0.75f, 0.6f, 0.4f},
                                                              {0.5f, 0.5f, 0.55f},
                                                              {0.8f, 0.85f, 0.9f},
                                                              {0.35f, 0.35f, 0.45f}};

using scenes::meshChild;

void addBorder(eng::GameObject& root, float side, const eng::MaterialPtr& material) {
    // The centre is raised by half the height, so the rail stands on the road instead of sinking
    // into it.
    eng::GameObject& rail =
        meshChild(root, side > 0 ? "BorderRight" : "BorderLeft", content::box(), material,
                  eng::Vec3(side * ROAD_RAIL_X, ROAD_RAIL_HEIGHT * 0.5f, 0),
                  eng::Vec3(ROAD_RAIL_THICKNESS, ROAD_RAIL_HEIGHT, ROAD_BLOCK_LENGTH));
    rail.tag = "Border";
    auto& c = rail.addComponent<eng::BoxCollider>();
    // One unit in the rail's own space; the rail's real dimensions come from its scale.
    c.size = eng::Vec3(1);
}

void addDressing(eng::GameObject& root, int theme, int variant) {
    // theme indexes the table directly and has to be below THEME_COUNT; roadTemplatesForTheme
    // turns other values away before a template is made.
    const auto post = eng::makeMaterial("post", POST_COLORS[theme]);
    for (float side : {-1.0f, 1.0f})
        meshChild(root, "Posts", content::postRow(ROAD_BLOCK_LENGTH, POST_SPACING), post,
                  eng::Vec3(side * POST_X, 0, -HALF_BLOCK));
    const auto dressMat =
        eng::makeMaterial("dressing", eng::Color::white(), content::roadTexture(theme));
    // A dressing cluster covers a quarter of the block: two per verge, the left ones mirrored
    // and shifted so the verges do not match.
    for (int i = 0; i < CLUSTERS_PER_VERGE; ++i) {
        // The remainder wraps the choice: variant 4 takes dressings 4 and 0. Each of the five
        // variants thus starts with a different one.
        auto mesh = content::roadsideDressing(theme, ROAD_BLOCK_LENGTH, ROAD_WIDTH,
                                              (variant + i) % DRESSING_VARIANTS);
        // The centres are -100 and 100. Less HALF_BLOCK, the right clusters are placed at -300 and
        // -100, and the left ones at -350 and -150.
        const float centre = -HALF_BLOCK * 0.5f + HALF_BLOCK * static_cast<float>(i);
        meshChild(root, "DressingRight", mesh, dressMat, eng::Vec3(0, 0, centre - HALF_BLOCK));
        meshChild(root, "DressingLeft", mesh, dressMat,
                  eng::Vec3(0, 0, centre - HALF_BLOCK - LEFT_SHIFT), eng::Vec3(-1, 1, 1));
    }
}

eng::Template roadBlockTemplate(int theme, int variant) {
    const std::string name =
        std::string(THEME_NAMES[theme]) + " road " + std::to_string(variant + 1);
    // theme and variant are captured by value because the function runs after this call has
    // returned.
    return eng::Template(name, [theme, variant](eng::GameObject& root) {
        // The block's origin is its middle, so it is recycled only once wholly behind the camera.
        meshChild(root, "Surface", content::roadBlock(theme, ROAD_BLOCK_LENGTH, ROAD_WIDTH),
                  eng::makeMaterial("road", eng::Color::white(), content::roadTexture(theme)),
                  eng::Vec3(0, 0, -HALF_BLOCK));
        // Measures the block for the lap length and the recycling; it takes part in no contact.
        auto& c = root.addComponent<eng::BoxCollider>();
        // 0.2 thick and centred at -0.1, the box has its top at y 0, level with the block's
        // origin.
        c.center = eng::Vec3(0, -0.1f, 0);
        c.size = eng::Vec3(ROAD_WIDTH, 0.2f, ROAD_BLOCK_LENGTH);
        c.enabled = false;
        const auto border = eng::makeMaterial("border", BORDER_COLORS[theme]);
        addBorder(root, -1, border);
        addBorder(root, 1, border);
        addDressing(root, theme, variant);
    });
}

int themeOfLevel(int level) {
    // The level's own data decides. Without an entry the themes repeat in order: with five of
    // them, level 7 gives 6 % 5 = 1, the Desert. The fallback expects levels counted from 1, since
    // level 0 would give a negative index.
    if (const LevelInfo* info = LevelData::get().level(level)) return info->theme;
    return (level - 1) % LevelData::THEME_COUNT;
}

}  // namespace

std::string themeSceneName(int level) {
    // Scenes are registered under this string, so code that loads one by name should build the
    // name here as well.
    return "ThemeHolder_" + std::to_string(level);
}

std::vector<eng::Template> roadTemplatesForTheme(int theme) {
    std::vector<eng::Template> out;
    // An unknown theme gives an empty list, so callers have to be ready for no templates.
    if (theme < 0 || theme >= LevelData::THEME_COUNT) return out;
    for (int v = 0; v < BLOCKS_PER_THEME; ++v) out.push_back(roadBlockTemplate(theme, v));
    return out;
}

void registerThemeScenes() {
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level) {
        const std::string name = themeSceneName(level);
        // level and name are copied into the function, as both loop variables are gone by the time
        // the scene is built.
        eng::Scenes::registerScene(name, [level, name] {
            const int theme = themeOfLevel(level);
            eng::GameObject& obj = eng::createObject("ThemeHolder");
            auto& holder = obj.addComponent<ThemeHolder>();
            holder.themeName = name + " (" + THEME_NAMES[theme] + ")";
            // The remainder lets several themes share a sky if there are fewer skies than themes.
            holder.skyTexture = content::skyTexture(theme % content::SKY_THEMES);
            holder.roadTemplates = roadTemplatesForTheme(theme);
        });
    }
}

}  // namespace tr
