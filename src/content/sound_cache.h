#pragma once
// Synthesised sounds kept on disk between runs, one file per sound. A file is found by a key
// that the caller hashes from everything the samples depend on, and it is written whole
// under a temporary name and then renamed into place, so no reader ever sees half a file.
// A file that is short, foreign or fails its checksum is ignored: the caller makes the sound
// again and stores it over the damaged one. Used by the sound maker, on its worker thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

class SoundCache {
  public:
    explicit SoundCache(std::filesystem::path directory) : dir_(std::move(directory)) {}

    // The stored samples of `name` under `key`, if a sound file of exactly `frames` samples
    // at `sampleRate` is there and intact.
    std::optional<std::vector<std::int16_t>> load(const std::string& name, std::uint64_t key,
                                                  int sampleRate, std::size_t frames) const;
    // Stores the samples (creating the directory), replacing an older file of the same
    // sound; false, with a log line, when the disk refuses.
    bool store(const std::string& name, std::uint64_t key, int sampleRate,
               const std::vector<std::int16_t>& samples) const;
    std::filesystem::path fileFor(const std::string& name, std::uint64_t key) const;

    // 64-bit FNV-1a, the hash of keys and checksums.
    static std::uint64_t hash(const void* data, std::size_t size,
                              std::uint64_t seed = 0xCBF29CE484222325ull);
    static std::uint64_t hash(const std::string& text, std::uint64_t seed = 0xCBF29CE484222325ull) {
        return hash(text.data(), text.size(), seed);
    }

  private:
    // Removes this sound's files stored under other keys (an older build's).
    void removeOthers(const std::string& name, const std::filesystem::path& keep) const;

    std::filesystem::path dir_;
};

}  // namespace content
