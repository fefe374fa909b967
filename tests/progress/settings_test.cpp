// The player's settings: written and read back, applied to the mix and the screen, kept by the
// backend into the next scene, and a saved value out of range brought into range with a line.
#include "progress/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "platform/audio_mix.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/saved_store.h"

namespace tr {
namespace {

// Settings::current() and the audio mix are shared between tests, and apply() changes both, so
// they are put back on the way out. The backend is a member, so it exists before the constructor
// body runs and outlives the destructor body.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        eng::SavedStore::openInMemory();
        Settings::current() = Settings{};
    }
    ~SettingsTest() override {
        Settings::current() = Settings{};
        eng::AudioMix::reset();
        eng::SavedStore::close();
    }
    eng::HeadlessBackend backend;
};

TEST_F(SettingsTest, SavedSettingsReadBackTheSame) {
    Settings s;
    s.musicVolume = 30;
    s.effectsVolume = 70;
    s.fullScreen = true;
    // A cap of 0 is one of the offered values, so it must come back as 0.
    s.frameCap = 0;
    s.tiltSensitivity = 150;
    s.autoThrottle = true;
    s.save();
    const Settings back = Settings::load();
    EXPECT_TRUE(back.autoThrottle);
    EXPECT_EQ(back.musicVolume, 30);
    EXPECT_EQ(back.effectsVolume, 70);
    EXPECT_TRUE(back.fullScreen);
    EXPECT_EQ(back.frameCap, 0);
    EXPECT_EQ(back.tiltSensitivity, 150);
}

TEST_F(SettingsTest, NothingSavedGivesTheDefaultsQuietly) {
    // The capture starts before the load, so any line logged about a missing key fails the test.
    eng::ScopedLogCapture log;
    const Settings s = Settings::load();
    EXPECT_EQ(s.musicVolume, Settings::MAX_VOLUME);
    EXPECT_EQ(s.effectsVolume, Settings::MAX_VOLUME);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.frameCap, Settings::DEFAULT_FRAME_CAP);
    EXPECT_EQ(s.tiltSensitivity, Settings::DEFAULT_TILT);
    EXPECT_FALSE(s.autoThrottle);
    EXPECT_TRUE(log.lines().empty());
    // Saving the defaults writes no auto throttle a store never chose.
    s.save();
    EXPECT_FALSE(eng::SavedStore::hasKey(keys::AUTO_THROTTLE));
}

TEST_F(SettingsTest, AppliedSettingsReachTheScreenAndScaleEveryBus) {
    Settings s;
    s.musicVolume = 50;
    s.effectsVolume = 0;
    s.fullScreen = true;
    s.frameCap = 120;
    s.apply(backend);
    EXPECT_TRUE(backend.fullscreen());
    EXPECT_EQ(backend.frameCap(), 120);
    EXPECT_EQ(Settings::current().musicVolume, 50);
    // Measures the music bus at the default full volume, as the yardstick for the check below. A
    // second backend keeps the fixture's screen state untouched, but the mix and
    // Settings::current() are shared and get overwritten, so current() is checked before this and
    // s is applied again after it.
    const float musicFull = [] {
        Settings loud;
        eng::HeadlessBackend other;
        loud.apply(other);
        return eng::AudioMix::bus(eng::AudioBus::Music).volume;
    }();
    s.apply(backend);
    // The volume setting acts as a square: 50 of 100 gives 0.5 × 0.5 = 0.25 of the full bus
    // volume.
    EXPECT_FLOAT_EQ(eng::AudioMix::bus(eng::AudioBus::Music).volume, musicFull * 0.25f);
    // One effects setting drives all three of these buses, so 0 must silence each of them.
    for (eng::AudioBus bus : {eng::AudioBus::Ambience, eng::AudioBus::Effects, eng::AudioBus::Cues})
        EXPECT_EQ(eng::AudioMix::bus(bus).volume, 0) << static_cast<int>(bus);
}

// The order is 60, 120, 0 and back to 60. A cap outside that ring starts it again at 60.
TEST_F(SettingsTest, TheFrameCapGoesRoundTheOfferedOnes) {
    EXPECT_EQ(Settings::nextFrameCap(60), 120);
    EXPECT_EQ(Settings::nextFrameCap(120), 0);
    EXPECT_EQ(Settings::nextFrameCap(0), 60);
    EXPECT_EQ(Settings::nextFrameCap(75), 60) << "a cap from the command line";
}

struct OutOfRange {
    const char* name;
    const char* key;
    int saved;
    // Picks the setting that the key feeds. It is a plain function pointer, so the lambdas in the
    // table must not capture anything; switches are turned into 1 or 0 to fit the int result.
    int (*read)(const Settings&);
    int expected;
    friend void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }
};
std::string caseName(const OutOfRange& c) {
    return c.name;
}

// Two repairs are covered. Volumes and tilt move to the nearer end of their range, so 250 becomes
// 100 and -5 becomes 0. A frame cap or switch has no nearest value, so a cap of 75 becomes the
// default and a switch saved as 7 reads as off, not as true for being nonzero.
const OutOfRange OUT_OF_RANGE[] = {
    {"MusicAboveFull", keys::MUSIC_VOLUME, 250, [](const Settings& s) { return s.musicVolume; },
     100},
    {"MusicBelowSilence", keys::MUSIC_VOLUME, -5, [](const Settings& s) { return s.musicVolume; },
     0},
    {"EffectsAboveFull", keys::EFFECTS_VOLUME, 101,
     [](const Settings& s) { return s.effectsVolume; }, 100},
    {"TiltBelowTheLeast", keys::TILT_SENSITIVITY, 10,
     [](const Settings& s) { return s.tiltSensitivity; }, Settings::MIN_TILT},
    {"TiltAboveTheMost", keys::TILT_SENSITIVITY, 900,
     [](const Settings& s) { return s.tiltSensitivity; }, Settings::MAX_TILT},
    {"FrameCapNotOffered", keys::FRAME_CAP, 75, [](const Settings& s) { return s.frameCap; },
     Settings::DEFAULT_FRAME_CAP},
    {"FrameCapNegative", keys::FRAME_CAP, -1, [](const Settings& s) { return s.frameCap; },
     Settings::DEFAULT_FRAME_CAP},
    {"FullScreenNeitherOnNorOff", keys::FULL_SCREEN, 7,
     [](const Settings& s) { return s.fullScreen ? 1 : 0; }, 0},
    {"AutoThrottleNeitherOnNorOff", keys::AUTO_THROTTLE, -3,
     [](const Settings& s) { return s.autoThrottle ? 1 : 0; }, 0},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from SettingsTest.
class SettingsOutOfRangeTest : public SettingsTest,
                               public ::testing::WithParamInterface<OutOfRange> {};

// The value goes in through setInt, not save(), to stand for a store holding something out of
// range. The log must name both the key and the rejected number, and load() must not write its
// repair back.
TEST_P(SettingsOutOfRangeTest, AnOutOfRangeSavedValueIsBroughtIntoRangeWithALogLine) {
    const OutOfRange& c = GetParam();
    eng::SavedStore::setInt(c.key, c.saved);
    eng::ScopedLogCapture log;
    EXPECT_EQ(c.read(Settings::load()), c.expected);
    EXPECT_TRUE(log.contains(c.key));
    EXPECT_TRUE(log.contains(std::to_string(c.saved)));
    EXPECT_EQ(eng::SavedStore::getInt(c.key), c.saved) << "the saved value is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsOutOfRangeTest, ::testing::ValuesIn(OUT_OF_RANGE),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr
