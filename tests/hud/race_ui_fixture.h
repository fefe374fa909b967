#pragma once
// A running lap race (game type 1, level 1, help cards dismissed) for the race interface's
// tests: clicks on named buttons through scripted pointer input, crashes by raising the bike's
// crash flags, and a count of the interstitial requests.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "../race/race_fixture.h"
#include "../support/scripted_pointer.h"
#include "bridges/jc_bridge.h"
#include "hud/crashed_alert.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "race/sound_base.h"

namespace tr::test {

class RaceUi : public RaceScene {
  protected:
    static constexpr int MAX_COUNTDOWN_FRAMES = 600;

    void SetUp() override {
        prepareRaceWorld(true, false);
        clearCrashFlags();
        subscription = JCBridge::OnLaunchAdInterstitial.subscribe([this] { ++interstitials; });
        loadRace(GameType::Rally, 1);
    }
    void TearDown() override {
        JCBridge::OnLaunchAdInterstitial.unsubscribe(subscription);
        clearCrashFlags();
        RaceScene::TearDown();
    }

    // Runs the countdown until the race is running.
    void startRace() {
        for (int i = 0; i < MAX_COUNTDOWN_FRAMES && race().raceStatus != RaceStatus::Running; ++i)
            frames(1);
        ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    }

    // Plays a script whose frame numbers count from the next frame (1 is the next frame).
    void play(const std::string& relative) { test_support::playFromNextFrame(engine, relative); }

    // An object of the race interface (any of its layers) by name, hidden or not.
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* obj = nullptr;
        for (const auto& layer : race().gamePlayCanvases)
            if (!obj && layer) obj = layer->findDeep(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    std::string centreOf(const std::string& name) { return test_support::middleOf(object(name)); }
    // Presses and releases the pointer on a button, and runs the frames that takes.
    void click(const std::string& name) { test_support::clickMiddleOf(engine, object(name)); }
    // Raises crash flags as the bike's contacts do.
    static void crash(SideHit side, OpponentHit opponent) {
        if (side != SideHit::None) Player::sideHitFlag = side;
        if (opponent != OpponentHit::None) Player::opponentHitFlag = opponent;
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    static bool heard() { return eng::AudioListener::heard(); }
    static eng::AudioSource& music() { return *SoundBase::Instance->source; }

    int interstitials = 0;
    BridgeEvent::SubscriptionId subscription = BridgeEvent::NO_SUBSCRIPTION;
};

}  // namespace tr::test
