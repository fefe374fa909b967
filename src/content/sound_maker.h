#pragma once
// Makes the clips `content::sound` hands out, in the way the sound mode asks: synthesised
// before returning, filled in later on a worker thread (shortest sounds first), or silent
// with the right length. Synthesised samples go through the disk cache when there is one.
// One instance, driven by the content library's sound calls.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/library.h"
#include "platform/resources.h"

namespace content {

class SoundMaker {
  public:
    static SoundMaker& instance();
    ~SoundMaker();

    // A new clip of the named sound; nothing for a name the bank does not know.
    eng::AudioClipPtr make(const std::string& name);
    void setMode(SoundMode mode);
    SoundMode mode() const;
    void setCacheDirectory(const std::string& directory);
    // While held, the worker takes no clip (they queue); releasing it starts the queue.
    void hold(bool held);
    void waitUntilIdle();

    // The disk cache key of a sound: its name, the sample rate and the version of the code
    // that synthesises it (a hash of that code and of the compiler building it).
    static std::uint64_t cacheKey(const std::string& name);

  private:
    SoundMaker() = default;
    std::optional<std::size_t> framesOf(const std::string& name) const;
    // The sound's samples from the disk cache, or synthesised (and stored there).
    std::vector<std::int16_t> samplesOf(const std::string& name, std::size_t frames);
    void enqueue(const eng::AudioClipPtr& clip);
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<eng::AudioClipPtr> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    bool held_ = false;
    SoundMode mode_ = SoundMode::Made;
    std::string cacheDirectory_;
    // Last member: stopped and joined before anything it uses goes.
    std::thread worker_;
};

}  // namespace content
