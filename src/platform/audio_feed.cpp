/*
 * Compares the world's audio sources with what was seen at the last call and passes the
 * differences to a mixer. Each sync marks the known sources absent, sets the gains, updates every
 * active source and hands over its new one-shots, then removes the sources still marked absent.
 * Disabled sources are skipped as well, so they lose their voices like destroyed ones.
 */
#include "platform/audio_feed.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/engine.h"

namespace eng::audio {
namespace {

SourceState stateOf(const AudioSource& src) {
    SourceState st;
    st.clip = src.clip;
    // A paused source still counts as playing; the separate paused flag tells the two apart.
    st.playing = src.isPlaying() || src.isPaused();
    st.paused = src.isPaused();
    st.loop = src.loop;
    st.mute = src.mute;
    st.volume = src.volume;
    st.pitch = src.pitch;
    st.playSerial = src.playSerial();
    st.startSeconds = src.time();
    st.bus = src.bus;
    return st;
}

void applyMix(Mixer& mixer) {
    // Without an enabled listener the master gain is zero, so the whole mix is silent.
    const float listener = AudioListener::heard() ? std::max(AudioListener::volume, 0.0f) : 0.0f;
    mixer.setMasterGain(listener * std::max(AudioMix::headroom, 0.0f));
    for (int b = 0; b < AUDIO_BUS_COUNT; ++b)
        mixer.setBusLevel(static_cast<AudioBus>(b), AudioMix::buses[static_cast<size_t>(b)]);
}

}  // namespace

void AudioFeed::sync(World& world, Mixer& mixer) {
    for (auto& [k, s] : seen_) s.present = false;
    applyMix(mixer);
    for (Component* c : world.components()) {
        auto* src = detail::componentAs<AudioSource>(c);
        if (!src || !src->isActiveAndEnabled()) continue;
        const auto key = reinterpret_cast<Mixer::Key>(src);
        Seen& seen = seen_[key];
        // An address reused by a new source must not inherit the old one's voices.
        if (seen.life.lock() != src->lifetimeToken()) {
            mixer.removeSource(key);
            seen.life = src->lifetimeToken();
            // Set back by the length of the list, so one-shots begun before the first sync count
            // as new: serial 5 with 2 in the list gives 3, hence 2 fresh ones.
            seen.oneShotSerial = src->oneShotSerial() - static_cast<int>(src->oneShots().size());
        }
        seen.present = true;
        const SourceState st = stateOf(*src);
        mixer.updateSource(key, st);
        // New one-shots are the newest entries of the source's list.
        const auto& shots = src->oneShots();
        // The serial can run ahead of the list when one-shots end between syncs: 3 started with 2
        // left hands over 2, and the clamp keeps the index below from underflowing.
        const int fresh = std::clamp(src->oneShotSerial() - seen.oneShotSerial, 0,
                                     static_cast<int>(shots.size()));
        for (size_t i = shots.size() - static_cast<size_t>(fresh); i < shots.size(); ++i) {
            mixer.playOneShot(key, shots[i].clip, shots[i].volume, shots[i].pitch, shots[i].bus);
            if (startedOneShot) startedOneShot(*shots[i].clip);
        }
        seen.oneShotSerial = src->oneShotSerial();
        if (fresh > 0) mixer.updateSource(key, st);
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.present) {
            ++it;
            continue;
        }
        mixer.removeSource(it->first);
        it = seen_.erase(it);
    }
}

}  // namespace eng::audio
