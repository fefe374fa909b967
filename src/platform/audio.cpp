/*
 * Keeps the playback state of sources as plain numbers and makes no sound itself. Play, pause and
 * stop set flags and the position, advance() moves the main clip and the one-shots on, and the
 * serials let a reader notice new starts between two looks.
 */
#include "platform/audio.h"

#include "platform/engine.h"

namespace eng {

void AudioSource::Awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    ++playSerial_;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    playOneShot(c, volumeScale, bus);
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale, AudioBus oneShotBus) {
    if (!c) return;
    // The pitch is copied at the start, so later changes to the source's pitch leave this
    // one-shot's speed alone.
    oneShots_.push_back({c, volumeScale, 0, pitch, oneShotBus});
    ++oneShotSerial_;
}

void AudioSource::advance(float seconds) {
    for (auto& s : oneShots_) s.position += seconds * s.pitch;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->length(); });
    // One-shots have already moved on by here, so pausing or stopping the main clip does not hold
    // them.
    if (!isPlaying() || !clip) return;
    const float len = clip->length();
    position_ += seconds * std::max(pitch, 0.0f);
    if (position_ < len) return;
    // Subtracting whole lengths keeps the overshoot: 2.3 s into a 2 s loop continues at 0.3.
    if (loop && len > 0) {
        while (position_ >= len) position_ -= len;
        return;
    }
    stop();
}

bool AudioListener::heard() {
    if (!Engine::exists()) return false;
    for (Component* c : Engine::current().world().components()) {
        if (detail::componentAs<AudioListener>(c) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace eng
