// What a player hears from a real window: the SDL audio callback's output, written by SDL's
// disk audio driver to a file, is loud where the player's volumes let the screen's sounds
// through and silent where they do not.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/audio_mix.h"
#include "platform/saved_store.h"
#include "platform/sdl/audio_device.h"
#include "progress/settings.h"
#include "window_fixture.h"

namespace tr::window_test {
namespace {

// The device's output: 32-bit floats, two channels.
constexpr size_t BYTES_PER_SECOND = eng::audio::AudioDevice::SAMPLE_RATE * 2 * sizeof(float);
constexpr auto GIVE_UP_AFTER = std::chrono::seconds(20);
// About -40 dBFS: far under any music or engine the game plays, far over rounding noise.
constexpr double AUDIBLE_RMS = 0.01;
constexpr double SILENT_RMS = 1e-4;

// The root mean square of the second half of what the device played (the first half holds
// the start, before the screen's sounds are made and begin).
double laterLevel(const std::string& path, double& seconds) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t count = bytes.size() / sizeof(float);
    seconds = static_cast<double>(bytes.size()) / BYTES_PER_SECOND;
    if (count < 2) return 0;
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    double sum = 0;
    for (size_t i = count / 2; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count - count / 2));
}

struct SoundCase {
    const char* name;
    const char* scene;
    int music;    // per cent
    int effects;  // per cent
    bool audible;
    friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const SoundCase& c) {
    return c.name;
}

class WindowSound : public WindowRun, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(WindowSound, TheDevicePlaysWhatTheVolumesLetThrough) {
    const SoundCase& c = GetParam();
    eng::SavedStore::setInt(keys::MUSIC_VOLUME, c.music);
    eng::SavedStore::setInt(keys::EFFECTS_VOLUME, c.effects);
    OPEN_WINDOW_OR_SKIP(320, 180);
    Settings::load().apply(engine->backend());
    load(c.scene);
    // A second and a half of sound, however fast or slow the frames go (the device plays in
    // real time); a stuck device gives up after a while.
    const std::string file = soundFile();
    const auto giveUp = std::chrono::steady_clock::now() + GIVE_UP_AFTER;
    for (std::error_code ec; std::filesystem::file_size(file, ec) < BYTES_PER_SECOND * 3 / 2;) {
        if (std::chrono::steady_clock::now() > giveUp) break;
        frames(1);
    }
    engine.reset();  // closes the device, so the file holds everything it played
    double seconds = 0;
    const double level = laterLevel(file, seconds);
    ASSERT_GT(seconds, 1.0) << "the device played too little to judge";
    if (c.audible)
        EXPECT_GT(level, AUDIBLE_RMS) << "heard nothing";
    else
        EXPECT_LT(level, SILENT_RMS) << "heard what the volumes silence";
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, WindowSound,
    ::testing::Values(SoundCase{"MenuMusicAtTheDefaultVolumes", "MainMenu", 100, 100, true},
                      SoundCase{"MenuWithTheMusicOff", "MainMenu", 0, 100, false},
                      SoundCase{"RaceEngineWithTheMusicOff", "GamePlay", 0, 100, true},
                      SoundCase{"RaceWithEverythingOff", "GamePlay", 0, 0, false}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::window_test
#endif
