// What a player sees in a real window: the main menu, a race frame (at full and at half render
// scale) and the renderer's showcase, drawn by the SDL backend with Mesa on the off-screen
// driver. Each is checked by a few pixels a player would notice and by a coarse digest of the
// whole picture (mean colours of a grid), compared with a tolerance, never byte for byte:
// THROTTLE_WRITE_DIGESTS=1 writes the digests again from this build.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"
#include "window_fixture.h"

namespace tr::window_test {
namespace {

constexpr int GRID_X = 16;
constexpr int GRID_Y = 9;
// A cell's channel may stray this far from the digest, and the whole picture this far on
// average: text antialiasing and the rasteriser's rounding move a few, a missing or misplaced
// piece moves many.
constexpr int CELL_TOLERANCE = 48;
constexpr double MEAN_TOLERANCE = 6;

using Digest = std::vector<int>;

Digest digestOf(const Picture& p) {
    Digest d;
    const int cw = p.width / GRID_X, ch = p.height / GRID_Y;
    for (int gy = 0; gy < GRID_Y; ++gy)
        for (int gx = 0; gx < GRID_X; ++gx) {
            const Rgb c = p.mean(gx * cw, gy * ch, cw, ch);
            d.insert(d.end(), {c.r, c.g, c.b});
        }
    return d;
}

std::string digestPath(const std::string& name) {
    return std::string(THROTTLE_SOURCE_DIR) + "/tests/sdl/digests/" + name + ".txt";
}

Digest readDigest(const std::string& name) {
    Digest d;
    std::ifstream in(digestPath(name));
    for (int v; in >> v;) d.push_back(v);
    return d;
}

void writeDigest(const std::string& name, const Digest& d) {
    std::ofstream out(digestPath(name));
    for (size_t i = 0; i < d.size(); ++i) out << d[i] << ((i + 1) % (GRID_X * 3) ? ' ' : '\n');
}

// The digest of the picture against the saved one: the worst cell and the mean difference.
void expectLikeDigest(const std::string& name, const Picture& p) {
    const Digest now = digestOf(p);
    if (std::getenv("THROTTLE_WRITE_DIGESTS")) {
        writeDigest(name, now);
        GTEST_SKIP() << "digest written to " << digestPath(name);
    }
    const Digest saved = readDigest(name);
    ASSERT_EQ(saved.size(), now.size()) << "no digest in " << digestPath(name);
    int worst = 0;
    size_t worstAt = 0;
    double total = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const int diff = std::abs(now[i] - saved[i]);
        total += diff;
        if (diff > worst) worst = diff, worstAt = i;
    }
    const size_t cell = worstAt / 3;
    EXPECT_LE(worst, CELL_TOLERANCE) << "cell " << cell % GRID_X << "," << cell / GRID_X
                                     << " (from the bottom left) of " << name;
    EXPECT_LE(total / static_cast<double>(now.size()), MEAN_TOLERANCE) << name;
}

// Colour tests a player would name.
bool orange(Rgb c) {
    return c.r > 190 && c.g > 90 && c.g < 190 && c.b < 80;
}
bool nightBlue(Rgb c) {
    return c.b > c.r + 20 && c.b > c.g + 10 && c.r < 80;
}
bool asphalt(Rgb c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 25 && lo > 60 && hi < 200;
}
bool skyBlue(Rgb c) {
    return c.b > 150 && c.b > c.r;
}
bool green(Rgb c) {
    return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40;
}
bool yellow(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 90;
}

struct Spot {
    const char* what;
    std::function<eng::Vec2(WindowRun&)> where;  // from the bottom left
    bool (*looks)(Rgb);
};

struct PictureCase {
    const char* name;
    const char* scene;
    int frames;
    float renderScale;
    std::vector<Spot> spots;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const PictureCase& c) {
    return c.name;
}

class WindowPicture : public WindowRun, public ::testing::WithParamInterface<PictureCase> {
  public:
    eng::Vec2 leftEdgeOf(const std::string& name) {
        const eng::Rect r = eng::rectOf(object(name)).screenRect();
        return {r.x + 6, r.y + r.h / 2};
    }
};

eng::Vec2 at(float x, float y) {
    return {x, y};
}

TEST_P(WindowPicture, ShowsWhatThePlayerShouldSee) {
    const PictureCase& c = GetParam();
    OPEN_WINDOW_OR_SKIP(1280, 720, c.renderScale);
    load(c.scene);
    frames(c.frames);
    const Picture p = shot(c.name);
    ASSERT_FALSE(p.empty());
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    for (const Spot& s : c.spots) {
        const eng::Vec2 xy = s.where(*this);
        const Rgb seen = p.at(static_cast<int>(xy.x), static_cast<int>(xy.y));
        EXPECT_TRUE(s.looks(seen)) << s.what << " at " << xy.x << "," << xy.y << " is " << seen;
    }
    expectLikeDigest(c.name, p);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPicture,
    ::testing::Values(
        PictureCase{
            "MainMenu",
            "MainMenu",
            30,
            1,
            {{"the Lap Race button's plate",
              [](WindowRun& w) { return static_cast<WindowPicture&>(w).leftEdgeOf("LapRace"); },
              orange},
             {"the backdrop's top left corner", [](WindowRun&) { return at(12, 700); },
              nightBlue}}},
        PictureCase{
            "RaceFrame",
            "GamePlay",
            120,
            1,
            {{"the road left of the bike", [](WindowRun&) { return at(420, 299); }, asphalt},
             {"the sky", [](WindowRun&) { return at(300, 599); }, skyBlue},
             {"the full health bar", [](WindowRun&) { return at(540, 24); }, green},
             {"the full fuel bar", [](WindowRun&) { return at(760, 24); }, yellow}}},
        // The 3D scene drawn at half size and stretched; the interface stays sharp on top.
        PictureCase{
            "RaceFrameHalfScale",
            "GamePlay",
            120,
            0.5f,
            {{"the road left of the bike", [](WindowRun&) { return at(420, 299); }, asphalt},
             {"the sky", [](WindowRun&) { return at(300, 599); }, skyBlue},
             {"the full fuel bar", [](WindowRun&) { return at(760, 24); }, yellow}}},
        // Every kind of piece the renderer draws on one screen: road, bikes with riders, a car,
        // pick-ups, exhaust particles, sky and read-outs.
        PictureCase{"Showcase",
                    "Showcase",
                    90,
                    1,
                    {{"the road", [](WindowRun&) { return at(400, 249); }, asphalt},
                     {"the sky", [](WindowRun&) { return at(1100, 679); }, skyBlue},
                     {"the fuel gauge's fill", [](WindowRun&) { return at(150, 54); }, green}}}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::window_test
#endif
