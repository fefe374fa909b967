#pragma once
// The sound output: opens an SDL audio device and, once per frame, brings the mixer in line
// with the world through the audio feed. No device means silence. Driven by the SDL backend's audio
// step.
#include <SDL.h>

#include <string>

#include "platform/audio_feed.h"
#include "platform/engine.h"
#include "platform/mixer.h"

namespace eng::audio {

class AudioDevice {
  public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int BUFFER_FRAMES = 512;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open();
    bool isOpen() const { return device_ != 0; }
    void sync(World& world);

  private:
    static void callback(void* user, Uint8* stream, int len);
    // Opens the device; an empty string on success, else what went wrong.
    std::string probe();

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    Mixer mixer_{SAMPLE_RATE};
    AudioFeed feed_;
};

}  // namespace eng::audio
