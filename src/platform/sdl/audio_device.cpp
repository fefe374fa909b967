/*
 * Connects two threads to one mixer: SDL's audio thread pulls sound through callback(), and the
 * game's frame changes the mixer through sync() under the device lock. open() has to succeed
 * first; until there is a device, sync() returns at once.
 */
#include "platform/sdl/audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/log.h"

namespace eng::audio {

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
    // Closing first stops the callback, which uses mixer_, before the members are destroyed.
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
        // The scope ends before log() is called; a line written to stderr while this object lives
        // would be lost as well.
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
    // Only the channel count may differ from the request; SDL converts rate and format itself, so
    // the callback can count on 44100 Hz floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device_) return std::string("no output device (") + SDL_GetError() + ")";
    channels_ = std::max<int>(1, have.channels);
    // A device opens paused; it starts only once channels_ holds the value the callback divides
    // by.
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

void AudioDevice::callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioDevice*>(user);
    // With two channels, 4096 bytes are 1024 floats, or 512 frames.
    const int frames = len / static_cast<int>(sizeof(float)) / self->channels_;
    self->mixer_.mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

void AudioDevice::sync(World& world) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    feed_.sync(world, mixer_);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace eng::audio
