// The mixer's arithmetic: gain, pitch and resampling, loops, pause, restarts, one-shots, bus
// levels and ducking, and the limited output.
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../case_names.h"

namespace {

using eng::audio::Mixer;
using eng::audio::SourceState;

constexpr int RATE = 1000;  // a small output rate keeps the numbers readable
constexpr Mixer::Key SOURCE = 1;

// Clips hold 16-bit samples: a value comes back to within a step of it.
constexpr float PCM_STEP = 1.0f / eng::AudioClip::PCM_SCALE;

// With all samples equal, the output shows the gain alone, whatever position is being read. Zero
// samples make an empty clip.
eng::AudioClipPtr constantClip(float value, int samples, int rate = RATE) {
    return eng::AudioClip::fromFloats("constant", rate,
                                      std::vector<float>(static_cast<size_t>(samples), value));
}

// Sample i of the clip is i / 1000, so a position reads straight off the output.
eng::AudioClipPtr rampClip(int samples, int rate = RATE) {
    std::vector<float> ramp;
    for (int i = 0; i < samples; ++i) ramp.push_back(static_cast<float>(i) / 1000.0f);
    return eng::AudioClip::fromFloats("ramp", rate, ramp);
}

// A source as the game would report it. Updates with the same playSerial carry on the same
// playback, and a new number means play() was called again.
SourceState playing(const eng::AudioClipPtr& clip, float volume = 1, float pitch = 1,
                    bool loop = false) {
    SourceState s;
    s.clip = clip;
    s.playing = true;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.playSerial = 1;
    return s;
}

// Each call moves the mixer on by that many frames, so calls in a row hear one continuous
// playback.
std::vector<float> mixMono(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    m.mix(out.data(), frames, 1);
    return out;
}

// The expected level is sample × volume × master, as in 0.5 × 0.4 × 0.5 = 0.1. Mute gives 0, and
// so does a negative volume, which must not turn the wave upside down.
struct GainCase {
    const char* name;
    float sample, volume, master;
    bool mute;
    float expected;
};

std::string caseName(const GainCase& c) {
    return case_names::identifier(c.name);
}
void PrintTo(const GainCase& c, std::ostream* os) {
    *os << caseName(c);
}

class MixerGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixerGain, OutputIsSampleTimesVolumeTimesListener) {
    const GainCase& c = GetParam();
    Mixer m(RATE);
    m.setMasterGain(c.master);
    SourceState s = playing(constantClip(c.sample, 100), c.volume);
    s.mute = c.mute;
    m.updateSource(SOURCE, s);
    // Checked from the first frame, so a new voice has to start at its full gain and not glide up
    // to it.
    for (float v : mixMono(m, 20)) EXPECT_NEAR(v, c.expected, PCM_STEP) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerGain,
                         ::testing::Values(GainCase{"full", 0.5f, 1, 1, false, 0.5f},
                                           GainCase{"volume", 0.5f, 0.4f, 1, false, 0.2f},
                                           GainCase{"listener", 0.5f, 0.4f, 0.5f, false, 0.1f},
                                           GainCase{"muted", 0.5f, 1, 1, true, 0.0f},
                                           GainCase{"no listener", 0.5f, 1, 0, false, 0.0f},
                                           GainCase{"negative volume", 0.5f, -1, 1, false, 0.0f}),
                         case_names::ByCaseName());

TEST(Mixer, PitchAndSampleRateSetTheStep) {
    struct Case {
        int clipRate;
        float pitch;
        double step;  // clip samples per output frame
    };
    // The step is pitch × clip rate / output rate: a 2000 Hz clip at pitch 1.5 moves 3 samples a
    // frame. Ten frames then read up to sample 27, well inside the 400.
    for (const Case& c : {Case{RATE, 1, 1}, Case{RATE, 2, 2}, Case{RATE, 0.5f, 0.5},
                          Case{RATE / 2, 1, 0.5}, Case{RATE * 2, 1.5f, 3}}) {
        Mixer m(RATE);
        m.updateSource(SOURCE, playing(rampClip(400, c.clipRate), 1, c.pitch));
        const auto out = mixMono(m, 10);
        // Linear interpolation between neighbours: output k reads the clip at k × step.
        for (int k = 0; k < 10; ++k)
            EXPECT_NEAR(out[static_cast<size_t>(k)], k * c.step / 1000.0, PCM_STEP);
        // The position is in seconds of the clip, hence the clip's own rate: 30 samples at 2000 Hz
        // are 0.015 s.
        EXPECT_NEAR(m.position(SOURCE), 10 * c.step / c.clipRate, 1e-9);
    }
}

TEST(Mixer, PitchAboveTheLimitIsClamped) {
    Mixer m(RATE);
    // Taken as asked, pitch 100 would move 1000 samples in ten frames, past the end of this
    // 400-sample clip.
    m.updateSource(SOURCE, playing(rampClip(400), 1, 100));
    mixMono(m, 10);
    EXPECT_NEAR(m.position(SOURCE), 10 * Mixer::MAX_PITCH / RATE, 1e-9);
}

TEST(Mixer, OneShotClipEndsAndALoopWraps) {
    // Two mixers, because sources in one mixer are added together and the two outputs could not be
    // told apart.
    Mixer once(RATE), looped(RATE);
    once.updateSource(SOURCE, playing(rampClip(5), 1, 1, false));
    looped.updateSource(SOURCE, playing(rampClip(5), 1, 1, true));
    const auto a = mixMono(once, 12), b = mixMono(looped, 12);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(a[static_cast<size_t>(k)], k / 1000.0f, PCM_STEP);
    for (int k = 5; k < 12; ++k)
        EXPECT_EQ(a[static_cast<size_t>(k)], 0.0f) << "after the end, frame " << k;
    // The loop goes straight from the last sample to the first: frame 5 reads sample 0 again and
    // frame 7 reads sample 2.
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(b[static_cast<size_t>(k)], (k % 5) / 1000.0f, PCM_STEP);
}

TEST(Mixer, PauseHoldsThePlaceAndANewSerialRestarts) {
    Mixer m(RATE);
    SourceState s = playing(rampClip(100));
    m.updateSource(SOURCE, s);
    mixMono(m, 10);
    s.paused = true;
    m.updateSource(SOURCE, s);
    // Silence is exact from the first paused frame. The ten frames mixed here must not move the
    // position, so playback resumes at sample 10 and not 20.
    for (float v : mixMono(m, 10)) EXPECT_EQ(v, 0.0f);
    s.paused = false;
    m.updateSource(SOURCE, s);
    EXPECT_NEAR(mixMono(m, 1)[0], 10 / 1000.0f, PCM_STEP) << "resumes where it paused";
    // Nothing but the serial changes, so the restart comes from the new number alone.
    s.playSerial = 2;
    m.updateSource(SOURCE, s);
    EXPECT_NEAR(mixMono(m, 1)[0], 0.0f, PCM_STEP) << "play() again starts from the top";
}

TEST(Mixer, ASourceSeenMidPlayStartsAtItsTime) {
    Mixer m(RATE);
    SourceState s = playing(rampClip(100));
    // 0.03 s at 1000 samples a second is sample 30, so the first frame out reads 0.030.
    s.startSeconds = 0.03f;
    m.updateSource(SOURCE, s);
    EXPECT_NEAR(mixMono(m, 1)[0], 30 / 1000.0f, PCM_STEP);
}

TEST(Mixer, StoppingOrRemovingDropsTheVoices) {
    Mixer m(RATE);
    SourceState s = playing(constantClip(0.5f, 100), 1, 1, true);
    m.updateSource(SOURCE, s);
    m.playOneShot(SOURCE, constantClip(0.1f, 100), 1, 1);
    // The source's own voice and its one-shot. Clearing playing drops the first only, while
    // removeSource() drops the one-shot as well.
    EXPECT_EQ(m.voiceCount(), 2);
    s.playing = false;
    m.updateSource(SOURCE, s);
    EXPECT_EQ(m.voiceCount(), 1) << "a stopped source keeps its one-shots";
    m.removeSource(SOURCE);
    EXPECT_FALSE(m.hasVoice(SOURCE));
}

TEST(Mixer, OneShotsAddUpFollowTheSourceVolumeAndFinish) {
    Mixer m(RATE);
    SourceState s = playing(constantClip(0.2f, 1000), 0.5f, 1, true);
    m.updateSource(SOURCE, s);
    m.playOneShot(SOURCE, constantClip(0.4f, 5), 0.5f, 1);
    const auto out = mixMono(m, 8);
    // Main voice 0.2 × 0.5; one-shot 0.4 × its scale 0.5 × the source's volume 0.5.
    EXPECT_NEAR(out[0], 0.1f + 0.1f, PCM_STEP);
    // The one-shot has 5 samples, so by frame 7 only the looping voice is left. The count after it
    // shows that the finished voice was removed and not just silent.
    EXPECT_NEAR(out[7], 0.1f, PCM_STEP) << "the one-shot is over";
    EXPECT_EQ(m.voiceCount(), 1);
}

TEST(Mixer, LoudSumsAreLimitedBelowTheCeilingAndEveryChannelGetsTheSignal) {
    // The two clips add up to 1.5, over full scale, and the limiter has to hold even the first
    // frame below its ceiling.
    Mixer m(RATE);
    m.updateSource(1, playing(constantClip(0.8f, 100)));
    m.updateSource(2, playing(constantClip(0.7f, 100)));
    std::vector<float> stereo(8);
    // The second argument counts frames, not floats: 4 frames of 2 interleaved channels fill the 8
    // values.
    m.mix(stereo.data(), 4, 2);
    for (float v : stereo) {
        EXPECT_GT(v, eng::audio::Limiter::THRESHOLD);
        EXPECT_LT(v, eng::audio::Limiter::CEILING);
    }
    for (size_t k = 0; k < stereo.size(); k += 2) EXPECT_EQ(stereo[k], stereo[k + 1]);
}

TEST(Mixer, VolumeChangesGlideInsteadOfJumping) {
    constexpr float LEVEL = 0.5f;  // below the limiter, so the glide is all there is
    Mixer m(RATE);
    SourceState s = playing(constantClip(LEVEL, 1000), 1);
    m.updateSource(SOURCE, s);
    mixMono(m, 4);
    s.volume = 0;
    m.updateSource(SOURCE, s);
    const auto out = mixMono(m, 80);
    // One frame after the change the gain is one step below 1. The step is per output frame, so
    // the low test rate does not affect it.
    EXPECT_NEAR(out[0], LEVEL * (1 - Mixer::GAIN_STEP_PER_FRAME), 1e-4f);
    for (size_t k = 1; k < out.size(); ++k)
        EXPECT_LE(std::fabs(out[k] - out[k - 1]), LEVEL * Mixer::GAIN_STEP_PER_FRAME + 1e-4f);
    // Exactly 0 and not merely near it: 80 frames must be enough for the whole glide, and the gain
    // has to stop at its target.
    EXPECT_EQ(out.back(), 0.0f);
}

// A sound asked for before its clip is made (a window's first second) waits at its start:
// heard from its top once made in time, skipped when made too late, a loop whenever made.
struct LateClip {
    const char* name;
    bool oneShot;
    bool loop;
    float waitSeconds;  // before the clip is made
    bool heard;
    friend void PrintTo(const LateClip& c, std::ostream* os) { *os << c.name; }
};

class MixerLateClip : public ::testing::TestWithParam<LateClip> {};

TEST_P(MixerLateClip, StartsFromItsTopWhenMadeOrIsSkipped) {
    const LateClip& c = GetParam();
    Mixer m(RATE);
    const auto ramp = rampClip(100);
    const auto later = eng::AudioClip::pending("ramp", RATE, ramp->frames);
    if (c.oneShot)
        m.playOneShot(SOURCE, later, 1, 1);
    else
        m.updateSource(SOURCE, playing(later, 1, 1, c.loop));
    const int waitFrames = static_cast<int>(c.waitSeconds * RATE);
    for (float v : mixMono(m, waitFrames)) EXPECT_EQ(v, 0.0f);
    later->publish(ramp->samples);
    const auto out = mixMono(m, 2);
    if (c.heard) {
        EXPECT_NEAR(out[0], 0.0f, PCM_STEP) << "from its first sample";
        EXPECT_NEAR(out[1], 1 / 1000.0f, PCM_STEP);
    } else {
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_EQ(out[1], 0.0f);
        if (c.oneShot) {
            EXPECT_FALSE(m.hasVoice(SOURCE)) << "a skipped one-shot is dropped";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerLateClip,
    ::testing::Values(LateClip{"one_shot_made_soon", true, false, 0.05f, true},
                      LateClip{"one_shot_made_too_late", true, false, 0.5f, false},
                      LateClip{"source_made_soon", false, false, 0.05f, true},
                      LateClip{"source_made_too_late", false, false, 0.5f, false},
                      LateClip{"loop_made_late", false, true, 2.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, EachBusHasItsOwnLevel) {
    Mixer m(RATE);
    // The first number is the bus's level and the second its factor while a cue plays. No cue
    // plays here, so the second has no effect.
    m.setBusLevel(eng::AudioBus::Music, {0.5f, 1});
    m.setBusLevel(eng::AudioBus::Effects, {0.25f, 1});
    SourceState music = playing(constantClip(0.4f, 1000), 1, 1, true);
    music.bus = eng::AudioBus::Music;
    m.updateSource(1, music);
    // The one-shot names its own bus, so it goes to Effects although its source plays on Music.
    // The sum is 0.2 + 0.1, and the tolerance is two steps because two clips are rounded.
    m.playOneShot(1, constantClip(0.4f, 1000), 1, 1, eng::AudioBus::Effects);
    // Levels set before the first mix hold from its first frame.
    for (float v : mixMono(m, 20)) EXPECT_NEAR(v, 0.4f * 0.5f + 0.4f * 0.25f, 2 * PCM_STEP);
}

// The device mixes silence before a scene starts; a bus the player has turned off must not
// let the scene's first sounds through while it glides down from the full level.
TEST(Mixer, ABusSetSilentBeforeItsFirstSoundStaysSilentAfterTheMixerRan) {
    Mixer m(RATE);
    mixMono(m, 50);
    m.setBusLevel(eng::AudioBus::Effects, {0, 1});
    m.setBusLevel(eng::AudioBus::Music, {0.5f, 1});
    SourceState engine = playing(constantClip(0.4f, 1000), 1, 1, true);
    m.updateSource(1, engine);
    for (float v : mixMono(m, 20)) EXPECT_EQ(v, 0.0f);
    // With a sound playing on it, a bus still glides instead of jumping.
    m.setBusLevel(eng::AudioBus::Effects, {1, 1});
    const std::vector<float> rising = mixMono(m, 20);
    EXPECT_LT(rising.front(), 0.2f);
    EXPECT_GT(rising.back(), rising.front());
}

// A cue pulls the ducked buses down within a few attack times and lets them back up once it
// is over; the cue itself and an unducked bus keep their level throughout.
TEST(Mixer, ACueDucksTheOtherBusesAndTheyComeBackAfterIt) {
    constexpr int OUT_RATE = 44100;
    constexpr float UNDER_CUES = 0.25f;
    Mixer m(OUT_RATE);
    m.setBusLevel(eng::AudioBus::Music, {1, UNDER_CUES});
    SourceState music = playing(constantClip(0.2f, OUT_RATE, OUT_RATE), 1, 1, true);
    music.bus = eng::AudioBus::Music;
    m.updateSource(1, music);
    std::vector<float> out(static_cast<size_t>(OUT_RATE / 100));
    m.mix(out.data(), static_cast<int>(out.size()), 1);
    EXPECT_EQ(m.busGain(eng::AudioBus::Music), 1.0f) << "no cue, no ducking";

    const int cueFrames = OUT_RATE / 2;
    m.playOneShot(2, constantClip(0.1f, cueFrames, OUT_RATE), 1, 1, eng::AudioBus::Cues);
    // This has to stay shorter than the half-second cue, or the ducked level would be read after
    // the cue had ended.
    const int settle = static_cast<int>(5 * Mixer::DUCK_ATTACK_SECONDS * OUT_RATE);
    out.assign(static_cast<size_t>(settle), 0);
    m.mix(out.data(), settle, 1);
    EXPECT_NEAR(m.busGain(eng::AudioBus::Music), UNDER_CUES, 0.01f);
    EXPECT_EQ(m.busGain(eng::AudioBus::Cues), 1.0f);
    // Ducked music plus the untouched cue: 0.2 × 0.25 + 0.1 = 0.15.
    EXPECT_NEAR(out.back(), 0.2f * UNDER_CUES + 0.1f, 0.01f);

    out.assign(static_cast<size_t>(cueFrames), 0);
    // The settling block has already used up part of the cue, so a block of the cue's full length
    // runs past its end.
    m.mix(out.data(), cueFrames, 1);  // the cue ends within this block
    const int release = static_cast<int>(8 * Mixer::DUCK_RELEASE_SECONDS * OUT_RATE);
    out.assign(static_cast<size_t>(release), 0);
    m.mix(out.data(), release, 1);
    EXPECT_NEAR(m.busGain(eng::AudioBus::Music), 1.0f, 1e-3f);
    EXPECT_NEAR(out.back(), 0.2f, 1e-3f);
}

TEST(Mixer, EmptyOrMissingClipsPlayNothing) {
    Mixer m(RATE);
    m.updateSource(SOURCE, playing(nullptr));
    m.updateSource(2, playing(constantClip(0.5f, 0)));
    m.playOneShot(3, nullptr, 1, 1);
    // Counted before any mixing, so a missing or empty clip must get no voice at all, rather than
    // one that is dropped at the first mix.
    EXPECT_EQ(m.voiceCount(), 0);
    for (float v : mixMono(m, 4)) EXPECT_EQ(v, 0.0f);
}

}  // namespace
