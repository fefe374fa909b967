#include "platform/sdl/audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

namespace eng::audio {

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Sound libraries print their own complaints while probing for a device that is not there;
// our one log line says it better, so their chatter is kept off the terminal meanwhile.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

}  // namespace

bool AudioDevice::open() {
    std::string problem;
    {
        QuietStderr quiet;
        problem = probe();
    }
    if (problem.empty()) return true;
    log("Audio: " + problem + "; playing silently");
    return false;
}

std::string AudioDevice::probe() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::string("no sound system (") + SDL_GetError() + ")";
    SDL_AudioSpec want{}, have{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) return std::string("no output device (") + SDL_GetError() + ")";
    channels_ = std::max<int>(1, have.channels);
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void AudioDevice::callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioDevice*>(user);
    const int frames = len / static_cast<int>(sizeof(float)) / self->channels_;
    self->mixer_.mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

void AudioDevice::sync(World& world) {
    if (!device_) return;
    for (auto& [k, s] : seen_) s.present = false;
    SDL_LockAudioDevice(device_);
    mixer_.setMasterGain(AudioListener::heard() ? std::max(AudioListener::volume, 0.0f) : 0.0f);
    for (Component* c : world.components()) {
        auto* src = dynamic_cast<AudioSource*>(c);
        if (!src || !src->isActiveAndEnabled()) continue;
        const auto key = reinterpret_cast<Mixer::Key>(src);
        Seen& seen = seen_[key];
        // An address reused by a new source must not inherit the old one's voices.
        if (seen.life.lock() != src->lifetimeToken()) {
            mixer_.removeSource(key);
            seen.life = src->lifetimeToken();
            seen.oneShotSerial = src->oneShotSerial() - static_cast<int>(src->oneShots().size());
        }
        seen.present = true;
        SourceState st;
        st.clip = src->clip;
        st.playing = src->isPlaying() || src->isPaused();
        st.paused = src->isPaused();
        st.loop = src->loop;
        st.mute = src->mute;
        st.volume = src->volume;
        st.pitch = src->pitch;
        st.playSerial = src->playSerial();
        st.startSeconds = src->time();
        mixer_.updateSource(key, st);
        // New one-shots are the newest entries of the source's list.
        const auto& shots = src->oneShots();
        const int fresh = std::clamp(src->oneShotSerial() - seen.oneShotSerial, 0,
                                     static_cast<int>(shots.size()));
        for (size_t i = shots.size() - static_cast<size_t>(fresh); i < shots.size(); ++i)
            mixer_.playOneShot(key, shots[i].clip, shots[i].volume, shots[i].pitch);
        seen.oneShotSerial = src->oneShotSerial();
        if (fresh > 0) mixer_.updateSource(key, st);
    }
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.present) {
            ++it;
            continue;
        }
        mixer_.removeSource(it->first);
        it = seen_.erase(it);
    }
    SDL_UnlockAudioDevice(device_);
}

}  // namespace eng::audio
