#pragma once
// Brings a mixer in line with the world once per frame: every audio source's clip, play state,
// volume, pitch, bus and new one-shots, the listener, and the game's mix (bus levels and
// headroom). Sources gone from the world lose their voices. Driven by an audio output (the
// SDL device, the headless recorder), which holds any lock the mixer needs.
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/mixer.h"

namespace eng {
class World;
}

namespace eng::audio {

class AudioFeed {
  public:
    void sync(World& world, Mixer& mixer);
    // Told of every one-shot handed to the mixer, as it starts.
    std::function<void(const AudioClip&)> startedOneShot;

  private:
    struct Seen {
        std::weak_ptr<char> life;
        int oneShotSerial = 0;
        bool present = false;
    };
    std::unordered_map<Mixer::Key, Seen> seen_;
};

}  // namespace eng::audio
