/*
 * Turns a sound's name into a clip and decides when its samples get made. `make` first learns the
 * length from the recipe, then returns a silent, a pending or a finished clip according to the
 * mode. Pending clips pass through a queue to one worker thread, which takes them from the disk
 * cache or the recipe and publishes the samples into the clip the caller already holds. One mutex
 * guards the mode, the cache directory, the queue and the flags, and it is released while samples
 * are made.
 */
#include "content/sound_maker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "content/cache.h"
#include "content/sound_cache.h"
#include "content/sound_recipes.h"
#include "platform/log.h"

// Set by the build from the synthesis code and the compiler; see CMakeLists.txt.
#ifndef THROTTLE_SOUND_CODE
#define THROTTLE_SOUND_CODE "unversioned"
#endif

namespace content {
namespace {

// At 22050 samples a second this gives an unknown sound 2205 silent frames.
constexpr float UNKNOWN_SOUND_SECONDS = 0.1f;
constexpr char CACHE_FOLDER[] = "throttle-rush";

// The tag becomes part of the clip's cache key in `sound`, so a silent clip made in one mode is
// not handed out after a switch to another.
const char* modeTag(SoundMode mode) {
    switch (mode) {
        case SoundMode::Made:
            return "made_";
        case SoundMode::Background:
            return "background_";
        case SoundMode::Silent:
            return "silent_";
    }
    return "";
}

}  // namespace

SoundMaker& SoundMaker::instance() {
    // The recipes' own statics are made first, so they outlive the worker that uses them.
    recipes::names();
    static SoundMaker maker;
    return maker;
}

// A clip being synthesised is finished before the join returns; clips still queued are dropped
// without being published.
SoundMaker::~SoundMaker() {
    {
        // Set under the lock, so the worker cannot test the flag, miss the wake-up and then sleep
        // for good.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::uint64_t SoundMaker::cacheKey(const std::string& name) {
    const std::string version =
        std::string(THROTTLE_SOUND_CODE) + "/pcm16/" + std::to_string(synth::RATE) + "/" + name;
    return SoundCache::hash(version);
}

void SoundMaker::setMode(SoundMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

SoundMode SoundMaker::mode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
}

void SoundMaker::setCacheDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    cacheDirectory_ = directory;
}

void SoundMaker::hold(bool held) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
}

// `lengthOnly` has to exist before the track is made. It ends with this call, so a later
// `samplesOf` on the same thread synthesises in full.
std::optional<std::size_t> SoundMaker::framesOf(const std::string& name) const {
    synth::LengthOnly lengthOnly;
    auto track = recipes::make(name);
    if (!track) return std::nullopt;
    return track->frames();
}

std::vector<std::int16_t> SoundMaker::samplesOf(const std::string& name, std::size_t frames) {
    std::string directory;
    {
        // The directory is copied so that disk access and synthesis run without the mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        directory = cacheDirectory_;
    }
    const std::uint64_t key = cacheKey(name);
    const SoundCache cache{std::filesystem::path(directory)};
    // An empty directory means no disk cache, for both loading and storing.
    if (!directory.empty())
        if (auto stored = cache.load(name, key, synth::RATE, frames)) return std::move(*stored);
    auto track = recipes::make(name);
    std::vector<std::int16_t> samples = track ? track->pcm() : std::vector<std::int16_t>{};
    if (!directory.empty()) cache.store(name, key, synth::RATE, samples);
    return samples;
}

eng::AudioClipPtr SoundMaker::make(const std::string& name) {
    const auto frames = framesOf(name);
    if (!frames) {
        eng::log("Content: no sound named '" + name + "'; it plays as silence");
        return eng::AudioClip::silent(
            name, synth::RATE, static_cast<std::size_t>(UNKNOWN_SOUND_SECONDS * synth::RATE));
    }
    switch (mode()) {
        case SoundMode::Silent:
            return eng::AudioClip::silent(name, synth::RATE, *frames);
        case SoundMode::Background: {
            // The clip has its final length at once; the worker fills in this same object later.
            auto clip = eng::AudioClip::pending(name, synth::RATE, *frames);
            enqueue(clip);
            return clip;
        }
        case SoundMode::Made:
            break;
    }
    return eng::AudioClip::make(name, synth::RATE, samplesOf(name, *frames));
}

void SoundMaker::enqueue(const eng::AudioClipPtr& clip) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(clip);
        // The thread starts with the first queued clip. Checking under the lock keeps two callers
        // from both starting it.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

void SoundMaker::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // Stopping is tested apart from the hold, so a held queue cannot block shutdown.
        wake_.wait(lock, [&] { return stopping_ || (!held_ && !queue_.empty()); });
        if (stopping_) return;
        // Short sounds first: the blips of the first menu screen are ready long before the
        // music, which starts (silently) at once and is heard from where it has got to.
        auto shortest = std::min_element(queue_.begin(), queue_.end(),
                                         [](auto& a, auto& b) { return a->frames < b->frames; });
        // The pointer is copied out first, because erasing invalidates the iterator.
        eng::AudioClipPtr clip = *shortest;
        queue_.erase(shortest);
        busy_ = true;
        // Callers can queue more clips during synthesis. `busy_` stays true meanwhile, so an empty
        // queue is not mistaken for finished work.
        lock.unlock();
        clip->publish(samplesOf(clip->name, clip->frames));
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void SoundMaker::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (held_) {
        // Nothing held would ever be made: waiting lets the worker go.
        held_ = false;
        wake_.notify_all();
    }
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

// ---- the library's sound calls ----

eng::AudioClipPtr sound(const std::string& name) {
    SoundMaker& maker = SoundMaker::instance();
    return cachedByKey<eng::AudioClip>(std::string("sound_") + modeTag(maker.mode()) + name,
                                       [&] { return maker.make(name); });
}

std::vector<std::string> soundNames() {
    return recipes::names();
}

void setSoundMode(SoundMode mode) {
    SoundMaker::instance().setMode(mode);
}

void setSoundCacheDirectory(const std::string& directory) {
    SoundMaker::instance().setCacheDirectory(directory);
}

void holdSounds(bool held) {
    SoundMaker::instance().hold(held);
}

void waitForSounds() {
    SoundMaker::instance().waitUntilIdle();
}

// Falls back from the XDG folder to `.cache` under the home folder, then to an empty string, which
// turns the disk cache off.
std::string defaultSoundCacheDirectory() {
    // A relative XDG value is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / CACHE_FOLDER).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / ".cache" / CACHE_FOLDER).string();
    return {};
}

}  // namespace content
