#pragma once
// Audio sources and the listener as data. The engine advances their playback position each
// frame (so headless runs know what is playing); the windowed backend mixes them.
#include <vector>

#include "platform/audio_mix.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace eng {

class AudioSource : public PassiveComponent {
  public:
    struct OneShot {
        AudioClipPtr clip;
        float volume = 1;
        float position = 0;  // seconds
        float pitch = 1;
        AudioBus bus = AudioBus::Effects;
    };

    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1;
    float pitch = 1;
    // The main clip's bus; one-shots take it unless they name their own.
    AudioBus bus = AudioBus::Effects;

    void play();
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    void playOneShot(const AudioClipPtr& c, float volumeScale = 1);
    void playOneShot(const AudioClipPtr& c, float volumeScale, AudioBus oneShotBus);
    float time() const { return position_; }
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Bumped on every play(), so a mixer knows to restart from the top.
    int playSerial() const { return playSerial_; }
    int oneShotSerial() const { return oneShotSerial_; }

    void Awake() override;
    // Engine side: move the playback on by real seconds.
    void advance(float seconds);

  private:
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0;
    int playSerial_ = 0;
    int oneShotSerial_ = 0;
    std::vector<OneShot> oneShots_;
};

class AudioListener : public PassiveComponent {
  public:
    static inline float volume = 1;
    // True when an enabled listener is in the running world.
    static bool heard();
};

}  // namespace eng
