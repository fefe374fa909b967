// The fittings of a bike sit on it in every pose the race shows: the wheels, the handlebar and
// the police light bar keep their place on the bike, and the gloves on the rider's hands,
// however the rider clips lean, lift and pitch them (riding, leaning, a jump, a crash). The
// light bar stands on the bike rather than floating over it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "../support/scripted_pointer.h"
#include "platform/render.h"
#include "progress/bike_catalog.h"
#include "race_fixture.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

// Where `part` is in the frame of `owner`: its place and its axes.
eng::Mat4 inFrameOf(const eng::GameObject& owner, const eng::GameObject& part) {
    return glm::inverse(owner.transform.worldMatrix()) * part.transform.worldMatrix();
}

float largestDifference(const eng::Mat4& a, const eng::Mat4& b, bool placeOnly) {
    float most = 0;
    for (int c = placeOnly ? 3 : 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) most = std::max(most, std::fabs(a[c][r] - b[c][r]));
    return most;
}

// The angle in degrees between two frames' up axes.
float tiltBetween(const eng::Mat4& a, const eng::Mat4& b) {
    const eng::Vec3 ua = glm::normalize(eng::Vec3(a[1])), ub = glm::normalize(eng::Vec3(b[1]));
    return glm::degrees(std::acos(std::clamp(glm::dot(ua, ub), -1.0f, 1.0f)));
}

struct Pose {
    const char* name;
    // Brings the running race's bike into the pose.
    std::function<void(eng::Engine&, Player&)> reach;
    // The least the bike's frame turns from riding upright into the pose, in degrees.
    float tilt;
};
std::string caseName(const Pose& p) {
    return p.name;
}
void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

void hold(eng::Engine& engine, const char* key, int frames) {
    test_support::playFromNextFrame(engine, std::string("1 press Up\n1 press ") + key + "\n");
    engine.runFrames(frames);
}

class BikeFittings : public RaceScene, public ::testing::WithParamInterface<Pose> {
  protected:
    struct Fitting {
        const char* name;
        const eng::GameObject* owner;
        const eng::GameObject* part;
        bool placeOnly;  // wheels spin about their axle
        eng::Mat4 rest{1};
    };
    static constexpr int COUNTDOWN_FRAMES = 400;

    void SetUp() override { prepareRaceWorld(true, false); }

    void startPoliceChase() {
        loadRace(GameType::HP, 1);
        for (int i = 0; i < COUNTDOWN_FRAMES && race().raceStatus != RaceStatus::Running; ++i)
            frames(1);
        ASSERT_EQ(race().raceStatus, RaceStatus::Running);
        test_support::playFromNextFrame(engine, "1 press Up\n");
        frames(30);
    }

    const eng::GameObject& find(const char* name) {
        const eng::GameObject* obj = bike().gameObject().findDeep(name);
        EXPECT_TRUE(obj) << "the bike has no " << name;
        return obj ? *obj : bike().gameObject();
    }

    std::vector<Fitting> fittings() {
        const eng::GameObject& body = *bike().body;
        const eng::GameObject& rider = find("Rider");
        return {{"FrontWheel", &body, &find("FrontWheel"), true},
                {"RearWheel", &body, &find("RearWheel"), true},
                {"Handlebar", &body, &find("Handlebar"), false},
                {"Siren", &body, &find("Siren"), false},
                {"LeftGlove", &rider, &find("LeftGlove"), false},
                {"RightGlove", &rider, &find("RightGlove"), false}};
    }
};

TEST_P(BikeFittings, StayOnTheBikeAndTheRider) {
    startPoliceChase();
    std::vector<Fitting> parts = fittings();
    for (auto& f : parts) f.rest = inFrameOf(*f.owner, *f.part);
    const eng::Mat4 upright = bike().body->transform.worldMatrix();
    GetParam().reach(engine, bike());
    EXPECT_GE(tiltBetween(upright, bike().body->transform.worldMatrix()), GetParam().tilt)
        << "the bike never took the pose";
    for (const auto& f : parts)
        EXPECT_LT(largestDifference(inFrameOf(*f.owner, *f.part), f.rest, f.placeOnly), 1e-3f)
            << f.name << " came away from where it sits";
}

INSTANTIATE_TEST_SUITE_P(
    Poses, BikeFittings,
    ::testing::Values(Pose{"LeaningLeft", [](eng::Engine& e, Player&) { hold(e, "Left", 45); }, 10},
                      Pose{"LeaningRight", [](eng::Engine& e, Player&) { hold(e, "Right", 45); },
                           10},
                      Pose{"AtAJumpsPeak",
                           [](eng::Engine& e, Player& bike) {
                               bike.jump();
                               e.runFrames(20);
                           },
                           3},
                      Pose{"CrashedIntoTheRail",
                           [](eng::Engine& e, Player&) {
                               test_support::playFromNextFrame(e, "1 press Up\n1 press Right\n");
                               for (int i = 0; i < 900 && Player::sideHitFlag == SideHit::None; ++i)
                                   e.runFrames(1);
                               ASSERT_NE(Player::sideHitFlag, SideHit::None)
                                   << "the bike never hit the rail";
                               e.runFrames(3);
                           },
                           10}),
    case_names::ByCaseName{});

// The light bar's mast reaches down into the bike on every one of the eight bikes.
TEST_F(BikeFittings, TheLightBarStandsOnEveryBike) {
    for (int number = 1; number <= BIKE_COUNT; ++number) {
        prepareRaceWorld(true, false);
        eng::SavedStore::setInt(keys::SELECTED_CAR, number);
        startPoliceChase();
        const eng::GameObject& siren = find("Siren");
        ASSERT_TRUE(siren.activeInHierarchy()) << "bike " << number << " shows no light bar";
        const auto* bar = siren.getComponent<eng::MeshRenderer>();
        const auto* body = bike().body->getComponent<eng::MeshRenderer>();
        ASSERT_TRUE(bar && bar->mesh && body && body->mesh);
        const eng::Mat4 toBody = inFrameOf(*bike().body, siren);
        const eng::Vec3 foot(toBody * eng::Vec4(0, bar->mesh->boundsMin.y, 0, 1));
        EXPECT_LT(foot.y, body->mesh->boundsMax.y - 0.1f) << "bike " << number;
        EXPECT_GT(foot.z, body->mesh->boundsMin.z) << "bike " << number;
    }
}

// A rival's wheels stay on its bike while it leans into its moves.
TEST_F(BikeFittings, RivalsKeepTheirWheelsOnTheirLeaningBikes) {
    loadRace(GameType::Rally, 1);
    frames(2);
    ASSERT_TRUE(race().opponentsParent);
    struct Rival {
        const eng::GameObject* bike;
        std::vector<const eng::GameObject*> parts;
        std::vector<eng::Mat4> rest;
        eng::Mat4 upright;
        float mostTilt = 0;
    };
    std::vector<Rival> rivals;
    for (const eng::GameObject* root : race().opponentsParent->children()) {
        const eng::GameObject* b = root->findDeep("Bike");
        if (!b) continue;
        Rival r{b,
                {b->findDeep("FrontWheel"), b->findDeep("RearWheel")},
                {},
                b->transform.worldMatrix()};
        for (const auto* p : r.parts) {
            ASSERT_TRUE(p) << root->name << " has a wheel off its bike";
            r.rest.push_back(inFrameOf(*b, *p));
        }
        rivals.push_back(r);
    }
    ASSERT_FALSE(rivals.empty());
    test_support::playFromNextFrame(engine, "1 press Up\n");
    for (int frame = 0; frame < 900; ++frame) {
        frames(1);
        for (auto& r : rivals) {
            r.mostTilt =
                std::max(r.mostTilt, tiltBetween(r.upright, r.bike->transform.worldMatrix()));
            for (size_t i = 0; i < r.parts.size(); ++i)
                ASSERT_LT(largestDifference(inFrameOf(*r.bike, *r.parts[i]), r.rest[i], true),
                          1e-3f)
                    << r.parts[i]->name << " of " << r.bike->parent()->name << " came off its bike";
        }
    }
    float most = 0;
    for (const auto& r : rivals) most = std::max(most, r.mostTilt);
    EXPECT_GT(most, 5) << "no rival leaned";
}

}  // namespace
}  // namespace tr::test
