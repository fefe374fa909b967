// Every vehicle on the road casts the player's kind of ground shadow: rival bikes, traffic cars
// and trucks in every game type, shown, lying on the road right under the vehicle and reaching
// past its sides, so the field reads as standing on the road as the player's bike does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../case_names.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "race_fixture.h"
#include "vehicles/ground_shadow.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

struct ShadowCase {
    GameType gameType;
};
std::string caseName(const ShadowCase& c) {
    return "GameType" + std::to_string(static_cast<int>(c.gameType));
}
void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << caseName(c);
}

class VehicleShadows : public RaceScene, public ::testing::WithParamInterface<ShadowCase> {
  protected:
    void SetUp() override { prepareRaceWorld(true, false); }
};

// The shadow's picture, which gives it its look.
const eng::Texture* pictureOf(const eng::GameObject& shadow) {
    const auto* r = shadow.getComponent<eng::MeshRenderer>();
    return r && r->material ? r->material->mainTexture.get() : nullptr;
}

TEST_P(VehicleShadows, EveryVehicleCastsThePlayersKindOfShadow) {
    loadRace(GetParam().gameType, 1);
    // Past the police chase's introduction of its target.
    frames(400);
    const eng::GameObject* own = bike().gameObject().find("Shadow");
    ASSERT_TRUE(own && own->getComponent<GroundShadow>());
    const eng::Texture* look = pictureOf(*own);
    ASSERT_TRUE(look);
    ASSERT_TRUE(race().opponentsParent);
    int checked = 0;
    for (const eng::GameObject* root : race().opponentsParent->children()) {
        const auto* opp = root->getComponent<Opponent>();
        if (!opp || !root->activeInHierarchy()) continue;
        const std::string name = root->name;
        ASSERT_TRUE(opp->shadow) << name << " has no shadow";
        const eng::GameObject& shadow = *opp->shadow;
        EXPECT_TRUE(shadow.activeInHierarchy()) << name << "'s shadow is hidden";
        EXPECT_TRUE(shadow.getComponent<GroundShadow>()) << name << "'s shadow leaves the road";
        EXPECT_EQ(pictureOf(shadow), look) << name << "'s shadow is not the player's kind";
        const eng::Vec3 at = shadow.transform.position(), under = root->transform.position();
        EXPECT_NEAR(at.y, GroundShadow::GROUND_LIFT, 1e-3f) << name;
        EXPECT_NEAR(at.x, under.x, 1e-3f) << name;
        EXPECT_NEAR(at.z, under.z, 1e-3f) << name;
        // The quad lies flat: its local x spans the width.
        const auto* box = root->getComponent<eng::BoxCollider>();
        ASSERT_TRUE(box) << name;
        EXPECT_GT(shadow.transform.lossyScale().x, box->size.x)
            << name << "'s shadow hides under it";
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no vehicle on the road";
}

INSTANTIATE_TEST_SUITE_P(GameTypes, VehicleShadows,
                         ::testing::Values(ShadowCase{GameType::Rally},
                                           ShadowCase{GameType::KnockOut}, ShadowCase{GameType::HP},
                                           ShadowCase{GameType::SmashAndCrash}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
