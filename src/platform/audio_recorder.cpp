/*
 * Turns the world's sound into a WAV file. open() writes a header with empty sizes, each capture()
 * syncs the mixer with the world and appends the samples due since the last one, and close()
 * rewrites the header with the final sizes. The count of frames written ties these together: it
 * marks where the next mix begins and gives the data size.
 */
#include "platform/audio_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/time.h"

namespace eng::audio {
namespace {

constexpr int BITS_PER_SAMPLE = 16;
// 2 channels of 16 bits make 4 bytes per frame.
constexpr int BYTES_PER_FRAME = AudioRecorder::CHANNELS * BITS_PER_SAMPLE / 8;
constexpr std::uint32_t HEADER_BYTES = 44;
constexpr std::uint32_t FORMAT_CHUNK_BYTES = 16;
constexpr std::uint16_t PCM_FORMAT = 1;
constexpr float PCM_FULL_SCALE = 32767.0f;
// A WAV file counts its bytes in 32 bits: about six and a half hours of sound.
constexpr std::int64_t MAX_FRAMES = (0xFFFFFFFFll - HEADER_BYTES) / BYTES_PER_FRAME;

void put16(std::string& b, std::uint16_t v) {
    // Low byte first, as WAV requires on any machine: 0x1234 is stored as 34 12.
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8);
}

void put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::int16_t toPcm(float s) {
    // Clamped before scaling, since a louder sample would not fit in 16 bits; -1 becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * PCM_FULL_SCALE));
}

}  // namespace

AudioRecorder::~AudioRecorder() {
    close();
}

bool AudioRecorder::open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the sound to '" + path + "'";
        return false;
    }
    path_ = path;
    // The log says when each sound was asked for, so a check of the file knows where to look.
    feed_.startedOneShot = [](const AudioClip& clip) {
        log("Audio out: frame " + std::to_string(Time::frameCount) + " starts \"" + clip.name +
            "\"");
    };
    // Reserves the header's 44 bytes, so that samples are appended after them.
    writeHeader();
    return static_cast<bool>(out_);
}

void AudioRecorder::writeHeader() {
    const auto dataBytes = static_cast<std::uint32_t>(framesWritten_ * BYTES_PER_FRAME);
    std::string h;
    h += "RIFF";
    // The RIFF size leaves out its own tag and size field, 8 bytes: an empty file says 36.
    put32(h, HEADER_BYTES - 8 + dataBytes);
    h += "WAVEfmt ";
    put32(h, FORMAT_CHUNK_BYTES);
    put16(h, PCM_FORMAT);
    put16(h, CHANNELS);
    put32(h, SAMPLE_RATE);
    put32(h, SAMPLE_RATE * BYTES_PER_FRAME);
    put16(h, BYTES_PER_FRAME);
    put16(h, BITS_PER_SAMPLE);
    h += "data";
    put32(h, dataBytes);
    out_.seekp(0);
    out_.write(h.data(), static_cast<std::streamsize>(h.size()));
    // Back to the end, or the next samples would overwrite those already there.
    out_.seekp(0, std::ios::end);
}

void AudioRecorder::capture(World& world, double untilSeconds) {
    if (!out_.is_open()) return;
    feed_.sync(world, mixer_);
    // Rounded from the total time and not per step, so errors do not add up: eight steps of 1/64 s
    // end at 5513 frames, where eight rounded steps of 689 would give 5512.
    auto until = static_cast<std::int64_t>(std::llround(untilSeconds * SAMPLE_RATE));
    // Logged once, because the count reaches the limit in this same call.
    if (until > MAX_FRAMES && framesWritten_ < MAX_FRAMES)
        log("Audio out: the WAV file is full; the rest of the run is not recorded");
    until = std::min(until, MAX_FRAMES);
    const int frames = static_cast<int>(std::max<std::int64_t>(until - framesWritten_, 0));
    if (frames == 0) return;
    mixed_.resize(static_cast<size_t>(frames) * CHANNELS);
    mixer_.mix(mixed_.data(), frames, CHANNELS);
    pcm_.resize(mixed_.size());
    std::transform(mixed_.begin(), mixed_.end(), pcm_.begin(), toPcm);
    // WAV samples are little-endian, as this machine's are.
    out_.write(reinterpret_cast<const char*>(pcm_.data()),
               static_cast<std::streamsize>(pcm_.size() * sizeof(std::int16_t)));
    framesWritten_ += frames;
}

bool AudioRecorder::close() {
    // Makes a second call harmless, such as the destructor's after an explicit close.
    if (!out_.is_open()) return true;
    writeHeader();
    out_.close();
    // A stream's failure flag stays set, so a write refused during an earlier capture is reported
    // here too.
    const bool ok = !out_.fail();
    if (!ok) log("Audio: the sound file '" + path_ + "' could not be finished");
    return ok;
}

}  // namespace eng::audio
