// The recipes of the sound bank: interface blips, race effects, the engine and siren loops,
// and three music loops.
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "content/sound_recipes.h"

namespace content {
namespace {

using synth::noteHz;
using synth::Track;
using synth::Wave;

// Target of the normalise call in make. A gain shared by all parts of a recipe cancels out there,
// so the gains below only set the balance between the parts of one sound.
constexpr float PEAK = 0.8f;
// Keep this an even whole number: engineLoop also uses half of it, 30 cycles in its one-second
// loop, and an odd value would end that part half a cycle out of step.
constexpr float ENGINE_HZ = 60;  // firing rate at pitch 1; whole cycles per loop second
// Their mean times the two seconds of sirenLoop must be a whole number: 900 Hz gives 1800 cycles,
// so the loop ends on the phase it started with.
constexpr float SIREN_LOW = 620, SIREN_HIGH = 1180;

// A note on an equal-tempered scale, as a shorthand in the jingles.
void note(Track& t, float at, float len, int midi, Wave w, float gain) {
    // Equal start and end frequencies mean no glide. The release is capped at half the note, so a
    // 0.12 s note fades over its last 0.06 s instead of 0.1 s.
    t.tone(at, len, noteHz(midi), noteHz(midi), w, gain, 0.005f, 0.08f, 0.6f,
           std::min(0.1f, len * 0.5f));
}

Track click() {
    Track t(0.06f, false);
    t.tone(0, 0.04f, 2400, 1600, Wave::Sine, 0.7f, 0.001f, 0.02f, 0.1f, 0.01f);
    t.noise(0, 0.02f, 0.3f, 5000, 0.005f, 11);
    return t;
}

// The buffer is 0.05 s longer than the notes, so both layers, the note and the octave above it,
// finish inside it.
Track beep(int midi, float len, float gain) {
    Track t(len + 0.05f, false);
    note(t, 0, len, midi, Wave::Square, gain * 0.5f);
    note(t, 0, len, midi + 12, Wave::Sine, gain * 0.4f);
    return t;
}

// Uses seed and seed + 1, so that the body and the sharp first hit are not the same noise. Callers
// therefore keep their seeds at least two apart, as with 21, 23 and 27.
Track crashHit(float len, float thump, std::uint64_t seed) {
    Track t(len, false);
    t.noise(0, len, 0.9f, 2500, len * 0.3f, seed);
    t.noise(0, 0.15f, 0.6f, 8000, 0.04f, seed + 1);
    t.tone(0, len * 0.5f, 90, 40, Wave::Sine, thump, 0.002f, 0.1f, 0.4f, 0.1f);
    // Three partials that are not multiples of one another give a metallic ring. Each sags 3% in
    // pitch and spends the second half of its length fading: for a 1.2 s crash, 0.72 s long with a
    // 0.36 s release.
    for (float f : {410.0f, 633.0f, 1147.0f})
        t.tone(0.01f, len * 0.6f, f, f * 0.97f, Wave::Triangle, 0.15f, 0.001f, 0.05f, 0.3f,
               len * 0.3f);
    return t;
}

Track blast() {
    Track t(1.8f, false);
    t.noise(0, 1.8f, 1.0f, 700, 0.55f, 41);
    t.noise(0, 0.3f, 0.7f, 6000, 0.06f, 42);
    t.tone(0, 1.0f, 70, 28, Wave::Sine, 0.8f, 0.002f, 0.3f, 0.5f, 0.4f);
    // Eight crackles follow the boom, starting from 0.3 s to 1.21 s, so the last ends well inside
    // the 1.8 s buffer. Seeds 50 to 57 stay clear of the 41 and 42 used above.
    for (int i = 0; i < 8; ++i)
        t.noise(0.3f + 0.13f * static_cast<float>(i), 0.05f, 0.25f, 5000, 0.01f,
                50u + static_cast<unsigned>(i));
    return t;
}

Track horn() {
    Track t(0.75f, false);
    for (float f : {392.0f, 494.0f})
        t.tone(0, 0.7f, f, f, Wave::Saw, 0.3f, 0.02f, 0.05f, 0.9f, 0.06f);
    // Horns are dull; a gentle low-pass takes the buzz off.
    synth::OnePole lp;
    lp.setCutoff(1800);
    for (float& v : t.samples()) v = lp.lowpass(v);
    return t;
}

// The cutoff starts at `from`, reaches `to` halfway and returns: with 300 and 3500 it is about
// 2563 Hz at a quarter of the length, 3500 Hz at the middle and near 300 Hz again at the end.
Track whoosh(float len, float from, float to, std::uint64_t seed) {
    Track t(len, false);
    Rng rng(seed);
    synth::OnePole lp;
    // Taken from the samples and not from frames(), so it is zero under LengthOnly and the loop is
    // skipped.
    const size_t n = t.samples().size();
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        lp.setCutoff(from + (to - from) * std::sin(x * 3.14159f));
        // The same half sine shapes the loudness, so the sound starts and ends at silence without
        // a click.
        const float env = std::sin(x * 3.14159f);
        t.add(i, lp.lowpass(rng.range(-1, 1)) * env * 0.9f);
    }
    return t;
}

Track arpeggio(const std::vector<int>& notes, float step, float len, Wave w, float gain) {
    // Reserves a full step for every note, the last included, so a short silence follows: two
    // notes with step 0.07 and length 0.2 make 0.39 s, though the last note ends at 0.27 s.
    Track t(step * static_cast<float>(notes.size()) + len + 0.05f, false);
    for (size_t i = 0; i < notes.size(); ++i) {
        note(t, step * static_cast<float>(i), len, notes[i], w, gain);
        note(t, step * static_cast<float>(i), len, notes[i] + 12, Wave::Sine, gain * 0.3f);
    }
    return t;
}

// Each later partial is quieter: a gain of 0.7 gives 0.7, 0.35 and 0.23. The release covers the
// last 60% of the length and so begins just after the decay has reached its low sustain level.
Track bell(const std::vector<float>& partials, float len, float gain) {
    Track t(len, false);
    for (size_t i = 0; i < partials.size(); ++i)
        t.tone(0, len, partials[i], partials[i], Wave::Sine, gain / static_cast<float>(i + 1),
               0.002f, len * 0.3f, 0.15f, len * 0.6f);
    return t;
}

Track levelComplete() {
    Track t(1.8f, false);
    const int melody[] = {72, 76, 79, 84};
    // The run starts a note every 0.12 s and ends at 0.56 s, so the held chord entering at 0.5 s
    // overlaps its last note. That chord ends at 1.7 s, inside the buffer.
    for (int i = 0; i < 4; ++i)
        note(t, 0.12f * static_cast<float>(i), 0.2f, melody[i], Wave::Square, 0.3f);
    for (int m : {72, 76, 79, 84}) note(t, 0.5f, 1.2f, m, Wave::Triangle, 0.22f);
    return t;
}

Track fanfare() {
    Track t(2.4f, false);
    const int chords[3][3] = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}};
    // The chords step every 0.35 s, and the final one at 1.05 s keeps that spacing. It lasts 1.3 s
    // and ends just before the 2.4 s buffer does.
    const float starts[3] = {0, 0.35f, 0.7f};
    for (int c = 0; c < 3; ++c)
        for (int m : chords[c]) note(t, starts[c], c == 2 ? 0.3f : 0.3f, m, Wave::Saw, 0.13f);
    for (int m : {60, 64, 67, 72}) note(t, 1.05f, 1.3f, m, Wave::Saw, 0.12f);
    synth::OnePole lp;
    lp.setCutoff(2600);
    for (float& v : t.samples()) v = lp.lowpass(v);
    return t;
}

Track nitroLaunch() {
    Track t(1.1f, false);
    t.tone(0, 1.0f, 160, 900, Wave::Saw, 0.25f, 0.01f, 0.1f, 0.8f, 0.3f);
    Track w = whoosh(1.1f, 400, 5000, 71);
    // Indexes both tracks by the size of the first, so the whoosh must be made at least as long;
    // both are 1.1 s here.
    for (size_t i = 0; i < t.samples().size(); ++i) t.samples()[i] += w.samples()[i] * 0.8f;
    return t;
}

// A seamless loop: the end is cross-faded into the start.
void crossfadeLoop(Track& t, float seconds) {
    auto& s = t.samples();
    // The blend never takes more than half the track, so the head being written and the tail being
    // read do not overlap.
    const size_t n = std::min(t.frames() / 2, static_cast<size_t>(seconds * synth::RATE));
    const size_t len = t.frames() - n;
    // The second test matters under LengthOnly: the sample buffer is empty while the frame count
    // is not, and the loop has to stop at once.
    for (size_t i = 0; i < n && len + i < s.size(); ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(n);
        // At i = 0 the result is exactly the sample at `len`, the one that followed the new last
        // sample before the cut, so playback runs on across the seam. The head then takes over
        // gradually.
        s[i] = s[i] * a + s[len + i] * (1 - a);
    }
    // Cuts in both modes, so the length learnt under LengthOnly matches the synthesised one.
    t.cut(len);
}

Track engineLoop() {
    // Harmonics of the firing rate with a throb at half of it; every part repeats a whole
    // number of times a second, so the loop has no seam.
    Track t(1.0f, true);
    auto& s = t.samples();
    Rng rng(5);
    std::vector<float> raw(s.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const float time = static_cast<float>(i) / synth::RATE;
        const float ph = ENGINE_HZ * time;
        const float v =
            0.55f * synth::wave(Wave::Saw, ph) + 0.3f * synth::wave(Wave::Square, ph * 2) +
            0.25f * synth::wave(Wave::Sine, ph * 0.5f) + 0.12f * synth::wave(Wave::Saw, ph * 3);
        // Swings the loudness between 0.5 and 1 thirty times a second, in step with the half-rate
        // sine above.
        const float throb = 0.75f + 0.25f * synth::wave(Wave::Sine, ph * 0.5f);
        raw[i] = v * throb + 0.15f * rng.range(-1, 1);
    }
    // Filtered as a ring: the first pass settles the filter, the second is kept, so its
    // end flows into its start.
    synth::OnePole lp;
    lp.setCutoff(900);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < raw.size(); ++i) {
            const float y = lp.lowpass(raw[i]);
            // The filter keeps its state between the passes; resetting it here would bring back
            // the start-up dip at the seam.
            if (pass == 1) s[i] = y;
        }
    return t;
}

Track nitroLoop() {
    Track t(1.08f, false);
    // A decay of 100 s keeps the noise practically level, still at about 99% after 1.08 s, so the
    // loop does not pulse in loudness each time round.
    t.noise(0, 1.08f, 0.8f, 3500, 100, 77);
    t.tone(0, 1.08f, 55, 55, Wave::Saw, 0.3f, 0.001f, 0.01f, 1, 0.001f);
    // Leaves about one second, in which the 55 Hz saw makes 55 whole cycles, so the blended head
    // and tail are nearly in phase. The short fades that noise puts at its ends fall where the
    // blend gives them little weight.
    crossfadeLoop(t, 0.08f);
    return t;
}

Track sirenLoop() {
    Track t(2.0f, true);
    auto& s = t.samples();
    double phase = 0;
    // A middle of 900 Hz and a swing of 280 Hz: the siren starts at 620 Hz, reaches 1180 Hz after
    // one second and is back at 620 Hz after two.
    const float mid = (SIREN_LOW + SIREN_HIGH) * 0.5f, swing = (SIREN_HIGH - SIREN_LOW) * 0.5f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float time = static_cast<float>(i) / synth::RATE;
        // Over the two-second sweep the phase gains a whole number of cycles: seamless.
        const float f = mid - swing * std::cos(3.14159265f * time);
        // Summed in double because the phase grows to about 1800 cycles over tens of thousands of
        // small steps, where float rounding would add up and shift the end of the loop.
        phase += f / synth::RATE;
        s[i] = 0.5f * synth::wave(Wave::Triangle, static_cast<float>(phase)) +
               0.2f * synth::wave(Wave::Sine, static_cast<float>(phase * 2));
    }
    return t;
}

// ---- music ----

struct Song {
    float bpm;
    // A MIDI note. The bass plays around an octave below it, the pad an octave above and the lead
    // two octaves above.
    int root;
    // No bar may be empty, since the bass takes the first interval of each chord as its note.
    std::vector<std::vector<int>> chords;  // one per bar, intervals from the root
    // Must not be empty, as its size is a divisor in music. It repeats independently of the
    // chords: 16 entries last two bars.
    std::vector<int> lead;                 // scale steps per eighth, -1 rest
    bool drive;                            // four-on-the-floor kick and busier hats
};

Track music(const Song& song, std::uint64_t seed) {
    const float beat = 60.0f / song.bpm;
    const int bars = static_cast<int>(song.chords.size());
    // Four beats to a bar: the four menu bars at 108 beats a minute last about 8.9 s. The track
    // loops, so a note running past the last bar would wrap to the start.
    Track t(beat * 4 * static_cast<float>(bars), true);
    for (int bar = 0; bar < bars; ++bar) {
        const float b0 = beat * 4 * static_cast<float>(bar);
        const auto& chord = song.chords[static_cast<size_t>(bar)];
        // Pad chord and a pulsing bass.
        for (int iv : chord) {
            // For the menu song's first chord note this is 57 + 12 + 0 = 69, or 440 Hz. The second
            // saw at 442.2 Hz beats against it about twice a second and thickens the pad.
            const float hz = noteHz(song.root + 12 + iv);
            t.tone(b0, beat * 4, hz, hz, Wave::Saw, 0.045f, 0.08f, 0.3f, 0.7f, 0.2f);
            t.tone(b0, beat * 4, hz * 1.005f, hz * 1.005f, Wave::Saw, 0.035f, 0.08f, 0.3f, 0.7f,
                   0.2f);
        }
        for (int e = 0; e < 8; ++e) {
            // The fourth and eighth notes of the bar jump up an octave: 45, 45, 45, 57 and again
            // in the menu song's first bar.
            const int bassNote = song.root - 12 + chord.front() + (e % 4 == 3 ? 12 : 0);
            t.tone(b0 + beat * 0.5f * static_cast<float>(e), beat * 0.45f, noteHz(bassNote),
                   noteHz(bassNote), Wave::Square, 0.12f, 0.003f, 0.08f, 0.5f, 0.04f);
        }
        // Drums.
        for (int q = 0; q < 4; ++q) {
            const float at = b0 + beat * static_cast<float>(q);
            if (song.drive || q % 2 == 0) t.kick(at, 0.5f);
            // The beat number makes each hit's noise differ, and the offsets 100 and 200 keep
            // snare and hat seeds apart within a song of up to 25 bars.
            if (q % 2 == 1) t.snare(at, 0.28f, seed + static_cast<std::uint64_t>(bar * 4 + q));
            t.hat(at + beat * 0.5f, 0.12f, seed + 100 + static_cast<std::uint64_t>(bar * 4 + q));
            if (song.drive) t.hat(at, 0.07f, seed + 200 + static_cast<std::uint64_t>(bar * 4 + q));
        }
        // Lead line on the chord's scale.
        static constexpr int MAJOR[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
        for (int e = 0; e < 8; ++e) {
            const int step =
                song.lead[static_cast<size_t>((bar * 8 + e) % static_cast<int>(song.lead.size()))];
            if (step < 0) continue;
            // Steps index the table from the song's root in every bar, so step 7 is the octave.
            // The remainder keeps a step of 10 or more inside the table.
            const int m = song.root + 24 + MAJOR[step % 10];
            note(t, b0 + beat * 0.5f * static_cast<float>(e), beat * 0.42f, m, Wave::Square, 0.06f);
        }
    }
    synth::OnePole lp;
    lp.setCutoff(5000);
    for (float& v : t.samples()) v = lp.lowpass(v);
    return t;
}

const Song MENU_SONG{108,
                     57,
                     {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}},
                     {0, -1, 2, 4, -1, 4, 2, 1, 0, -1, 4, 5, 7, 5, 4, -1},
                     false};
const Song RACE_SONG_A{
    132,
    52,
    {{0, 4, 7}, {0, 4, 7}, {-3, 0, 4}, {-5, -1, 2}, {0, 4, 7}, {5, 9, 12}, {-3, 0, 4}, {-5, -1, 2}},
    {0, 2, 4, 2, 4, 5, 7, -1, 7, 5, 4, 2, 4, -1, 2, 0},
    true};
const Song RACE_SONG_B{144,
                       50,
                       {{0, 3, 7},
                        {-2, 2, 5},
                        {-4, 0, 3},
                        {-5, -2, 2},
                        {0, 3, 7},
                        {-2, 2, 5},
                        {3, 7, 10},
                        {-5, -2, 2}},
                       {7, -1, 7, 5, 4, -1, 2, 4, 5, 4, 2, 0, 2, -1, 4, -1},
                       true};

using Maker = std::function<Track()>;

// Built on the first call; initialisation of a function's static is thread-safe in C++, so
// synthesis on a worker thread may race with other callers. Keys match exactly as spelled, so a
// renamed key makes the old name unknown to make.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> m = {
        {"click", click},
        {"countdown", [] { return beep(69, 0.22f, 0.8f); }},
        {"goNow", [] { return beep(81, 0.6f, 0.9f); }},
        {"tickSound",
         [] {
             return bell({1800, 3600}, 0.06f, 0.6f);
         }},
        {"whooshSound", [] { return whoosh(0.55f, 300, 3500, 13); }},
        {"playerHitsObtacles", [] { return crashHit(0.7f, 0.8f, 21); }},
        {"playerHitsOpponent", [] { return crashHit(0.4f, 0.4f, 23); }},
        {"crash", [] { return crashHit(1.2f, 0.9f, 27); }},
        {"blast", blast},
        {"horn", horn},
        {"levelComplete", levelComplete},
        {"fanfare", fanfare},
        {"animateBadge",
         [] {
             return arpeggio({76, 79, 83, 88}, 0.06f, 0.16f, Wave::Triangle, 0.4f);
         }},
        {"bestStar",
         [] {
             return arpeggio({84, 88, 91, 96, 100}, 0.07f, 0.3f, Wave::Sine, 0.45f);
         }},
        {"unlockLevel",
         [] {
             return arpeggio({67, 72, 76, 79}, 0.08f, 0.35f, Wave::Triangle, 0.4f);
         }},
        {"badgeHit",
         [] {
             return bell({880, 2210, 3520}, 0.5f, 0.7f);
         }},
        {"checkpoint",
         [] {
             return arpeggio({79, 84}, 0.12f, 0.4f, Wave::Triangle, 0.5f);
         }},
        {"coinCollected",
         [] {
             return arpeggio({83, 88}, 0.07f, 0.2f, Wave::Square, 0.3f);
         }},
        {"fuelNitroCollected",
         [] {
             return arpeggio({76, 81, 88}, 0.06f, 0.18f, Wave::Triangle, 0.5f);
         }},
        {"fuelLow",
         [] {
             // The same note twice: 0.12 s of sound in 0.2 s steps leaves a gap, so it is heard as
             // two pips.
             return arpeggio({69, 69}, 0.2f, 0.12f, Wave::Square, 0.35f);
         }},
        {"nitroLaunch", nitroLaunch},
        {"nitro", nitroLoop},
        {"jump",
         [] {
             Track t(0.4f, false);
             t.tone(0, 0.35f, 300, 760, Wave::Triangle, 0.5f, 0.005f, 0.1f, 0.6f, 0.12f);
             return t;
         }},
        {"engine", engineLoop},
        {"siren", sirenLoop},
        {"menuMusic", [] { return music(MENU_SONG, 300); }},
        {"gameplayMusic0", [] { return music(RACE_SONG_A, 400); }},
        {"gameplayMusic1", [] { return music(RACE_SONG_B, 500); }},
    };
    return m;
}

}  // namespace

namespace recipes {

// Runs the recipe afresh on each call and stores nothing. Under LengthOnly the same recipe runs,
// but its track has only a length and normalise leaves it alone.
std::optional<Track> make(const std::string& name) {
    const auto& m = makers();
    auto it = m.find(name);
    if (it == m.end()) return std::nullopt;
    Track t = it->second();
    t.normalise(PEAK);
    return t;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : makers()) out.push_back(k);
    return out;
}

}  // namespace recipes
}  // namespace content
