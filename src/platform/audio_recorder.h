#pragma once
// The headless sound output: mixes the world's sound frame by frame, exactly as long as the
// frame's real time, and writes it to a WAV file (16-bit PCM, stereo, the mixer's rate).
// Driven by the headless backend's audio step; the file is complete once the recorder closes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio_feed.h"
#include "platform/mixer.h"

namespace eng {
class World;
}

namespace eng::audio {

class AudioRecorder {
  public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    ~AudioRecorder();

    // Starts the file; false with `error` set when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // Mixes from where the file ends up to `untilSeconds` of real time.
    void capture(World& world, double untilSeconds);
    // Writes the header's sizes; false when the disk refused part of the file.
    bool close();
    std::int64_t framesWritten() const { return framesWritten_; }

  private:
    void writeHeader();

    std::string path_;
    std::ofstream out_;
    Mixer mixer_{SAMPLE_RATE};
    AudioFeed feed_;
    std::int64_t framesWritten_ = 0;
    std::vector<float> mixed_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace eng::audio
