#pragma once
// The sound output: opens an SDL audio device and, once per frame, brings the mixer in line
// with every audio source of the world (its clip, play state, volume, pitch, one-shots) and
// the listener. No device means silence. Driven by the SDL backend's audio step.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/sdl/mixer.h"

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
    struct Seen {
        std::weak_ptr<char> life;
        int oneShotSerial = 0;
        bool present = false;
    };

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    Mixer mixer_{SAMPLE_RATE};
    std::unordered_map<Mixer::Key, Seen> seen_;
};

}  // namespace eng::audio
