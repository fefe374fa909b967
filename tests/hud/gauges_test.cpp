// The gauges: health and fuel bars fill by the race's values in their steps, the warning
// health bar changes colour below 60 % and back, and the lap-race gauges hide in the target
// games.
#include <gtest/gtest.h>

#include "../case_names.h"
#include "../vehicles/race_fixture.h"
#include "hud/fuel_bar.h"
#include "hud/health_bar.h"
#include "hud/health_ui.h"

namespace tr::testing {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

// A gauge: a parent holding a bar image with the component under test.
class GaugeFixture : public RaceFixture {
  protected:
    // Each call builds a new holder and bar and points image and gaugeObject at them, so a test
    // with two gauges must save the first one's pointers before it asks for the second. The colour
    // is set before the component is added, so a component that reads its image's colour when it
    // starts finds INITIAL.
    template <class C>
    C& gauge() {
        auto& holder = eng::createObject("Gauge");
        auto& bar = eng::createObject("Bar", &holder);
        image = &bar.addComponent<eng::Image>();
        image->color = INITIAL;
        gaugeObject = &holder;
        return bar.addComponent<C>();
    }
    static inline const eng::Color INITIAL{0.3f, 0.9f, 0.35f, 1};
    eng::Image* image = nullptr;
    eng::GameObject* gaugeObject = nullptr;
};

// fill is the health over a full 3: two left gives 0.667, above the 0.6 limit, and one left gives
// 0.333, below it, where warning turns true.
struct HealthStep {
    const char* name;
    float health;
    float fill;
    bool warning;
};
class HealthSteps : public GaugeFixture {};

// Three hits and a continue, in order: the colour follows the way down and back up.
TEST_F(HealthSteps, BothHealthBarsFollowThreeHitsAndAContinue) {
    const HealthStep steps[] = {{"Full", 3, 1, false},
                                {"TwoLeft", 2, 2.0f / 3, false},
                                {"OneLeft", 1, 1.0f / 3, true},
                                {"Empty", 0, 0, true},
                                {"Continued", 3, 1, false}};
    gauge<HealthBar>();
    // The next gauge call repoints image at the warning bar, so the plain bar's image is kept
    // here.
    eng::Image* plainImage = image;
    auto& warning = gauge<HealthUI>();
    warning._color = eng::Color(1, 0, 0, 1);
    // One frame lets both bars start at the race's own health before the table changes it.
    run(1);
    for (const HealthStep& step : steps) {
        race->setUp({.health = step.health});
        run(1);
        EXPECT_NEAR(plainImage->fillAmount, step.fill, 1e-6) << step.name;
        EXPECT_NEAR(image->fillAmount, step.fill, 1e-6) << step.name;
        EXPECT_EQ(image->color, step.warning ? warning._color : INITIAL) << step.name;
    }
}

// Health 5 is set before the bar exists, so 5 becomes its full amount and 3 fills exactly 0.6.
// Reached from above, that keeps INITIAL; reached from 1, a fill of 0.2 that has already turned
// the bar, it keeps the warning colour.
TEST_F(HealthSteps, AFillOfExactlySixTenthsKeepsTheColourItHas) {
    race->setUp({.health = 5});
    auto& warning = gauge<HealthUI>();
    run(1);
    race->setUp({.health = 3});  // 0.6 of the starting 5
    run(1);
    EXPECT_EQ(image->color, INITIAL);
    race->setUp({.health = 1});
    run(1);
    race->setUp({.health = 3});
    run(1);
    EXPECT_EQ(image->color, warning._color);
}

// A bar that took its starting 0 as the full amount would have nothing to divide by. The expected
// 0.5 for a health of 1.5 shows that it measures against 3 instead.
TEST_F(HealthSteps, AWarningBarStartedWithoutHealthReadsAgainstFullHealth) {
    race->setUp({.health = 0});
    gauge<HealthUI>();
    run(1);
    race->setUp({.health = 1.5f});
    run(1);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
}

// Fuel is rounded down to a whole tenth and capped at 1: 99.9 fills 0.9, 9.9 fills nothing, and
// 105 fills no more than 100 does.
struct FuelStep {
    const char* name;
    friend void PrintTo(const FuelStep& c, std::ostream* os) { *os << c.name; }
    float fuel;
    float fill;
};
class FuelSteps : public GaugeFixture, public ::testing::WithParamInterface<FuelStep> {};

TEST_P(FuelSteps, TheFuelBarMovesInTenths) {
    gauge<FuelBar>();
    race->setUp({.fuel = GetParam().fuel});
    run(2);
    EXPECT_FLOAT_EQ(image->fillAmount, GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(Fuel, FuelSteps,
                         ::testing::Values(FuelStep{"FullTank", 105, 1},
                                           FuelStep{"Hundred", 100, 1},
                                           FuelStep{"JustBelowHundred", 99.9f, 0.9f},
                                           FuelStep{"JustBelowTen", 9.9f, 0},
                                           FuelStep{"Empty", 0, 0}),
                         case_names::ByCaseName());

struct HideCase {
    const char* name;
    friend void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    bool shown;
};
class GaugeHiding : public GaugeFixture, public ::testing::WithParamInterface<HideCase> {};

// The game type is set before the gauges are made and a single frame is run, so a gauge that hid a
// frame late would fail. The check is on the holder, the bar's parent, so the whole gauge must go
// and not just its image.
TEST_P(GaugeHiding, TheLapRaceGaugesHideInTheTargetGamesFromTheFirstFrame) {
    setGameType(GetParam().gameType);
    gauge<HealthBar>();
    eng::GameObject* health = gaugeObject;
    gauge<FuelBar>();
    run(1);
    EXPECT_EQ(health->activeSelf(), GetParam().shown);
    EXPECT_EQ(gaugeObject->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, GaugeHiding,
                         ::testing::Values(HideCase{"Rally", GameType::Rally, true},
                                           HideCase{"KnockOut", GameType::KnockOut, true},
                                           HideCase{"PoliceChase", GameType::HP, false},
                                           HideCase{"Smash", GameType::SmashAndCrash, false}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::testing
