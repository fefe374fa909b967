/*
 * Saves and reloads 16-bit samples as a fixed header followed by the raw data. Both directions
 * build the path with fileFor from name and key; load then checks the header, the size and the
 * checksum in turn and gives nothing at the first mismatch. store fills the same header, writes
 * and renames the file, and only then clears out the sound's other files. The methods change no
 * member, so the only state that calls share in memory is the counter behind the temporary names.
 */
#include "content/sound_cache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Compared over all eight bytes, closing zero included; a changed value makes load reject every
// file written before.
constexpr char MAGIC[8] = {'T', 'R', 'S', 'N', 'D', '1', '6', '\0'};
constexpr char EXTENSION[] = ".pcm16";

// At the start of every file; samples follow, in this machine's byte order.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t sampleRate;
    // Fills the gap before the 64-bit count, so the 40 bytes written hold no unset padding.
    std::uint32_t reserved;
    std::uint64_t frames;
    std::uint64_t checksum;
};

std::string hex(std::uint64_t v) {
    // Sixteen digits and the closing zero; key 255 becomes 00000000000000ff, so all keys have the
    // same width.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

void reportDamaged(const fs::path& file, const std::string& why) {
    eng::log("Sound cache: " + file.string() + " is damaged (" + why + "); making the sound again");
}

// A name no other writer uses at the same time, in the same directory as the file, so the
// rename that publishes it cannot cross file systems.
fs::path temporaryFor(const fs::path& file) {
    // The process id keeps processes apart, and the counter keeps threads and repeated calls
    // within one process apart.
    static std::atomic<unsigned> counter{0};
    return file.string() + ".tmp-" + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

}  // namespace

std::uint64_t SoundCache::hash(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Empty data returns the seed unchanged, and passing one result as the next seed hashes two
    // pieces as if they were joined.
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

fs::path SoundCache::fileFor(const std::string& name, std::uint64_t key) const {
    return dir_ / (name + "-" + hex(key) + EXTENSION);
}

std::optional<std::vector<std::int16_t>> SoundCache::load(const std::string& name,
                                                          std::uint64_t key, int sampleRate,
                                                          std::size_t frames) const {
    const fs::path file = fileFor(name, key);
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is an ordinary miss, so nothing is logged.
    if (!in) return std::nullopt;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        reportDamaged(file, "no header");
        return std::nullopt;
    }
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.key != key) {
        reportDamaged(file, "not a sound file of this key");
        return std::nullopt;
    }
    // Checked before the buffer is made: its size comes from the caller's count, never from an
    // unchecked number in the file.
    if (h.sampleRate != static_cast<std::uint32_t>(sampleRate) || h.frames != frames) {
        reportDamaged(file, "wrong length or rate");
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(frames);
    const auto bytes = static_cast<std::streamsize>(frames * sizeof(std::int16_t));
    // The peek must meet the end of the file, so extra bytes after the samples count as damage
    // just as missing ones do.
    if (!in.read(reinterpret_cast<char*>(samples.data()), bytes) || in.peek() != EOF) {
        reportDamaged(file, "wrong size");
        return std::nullopt;
    }
    if (hash(samples.data(), samples.size() * sizeof(std::int16_t)) != h.checksum) {
        reportDamaged(file, "checksum");
        return std::nullopt;
    }
    return samples;
}

bool SoundCache::store(const std::string& name, std::uint64_t key, int sampleRate,
                       const std::vector<std::int16_t>& samples) const {
    std::error_code ec;
    // The error is not looked at here: without the directory the stream below fails to open, and
    // that is reported.
    fs::create_directories(dir_, ec);
    const fs::path file = fileFor(name, key);
    const fs::path temporary = temporaryFor(file);
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.key = key;
    h.sampleRate = static_cast<std::uint32_t>(sampleRate);
    h.frames = samples.size();
    h.checksum = hash(samples.data(), samples.size() * sizeof(std::int16_t));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
        // Closing flushes the buffered bytes, so a full disk shows in the stream's state before
        // the file is renamed.
        out.close();
        if (!out) {
            eng::log("Sound cache: cannot write " + temporary.string() +
                     "; the sound is made again next run");
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        eng::log("Sound cache: cannot move " + temporary.string() + " into place (" + ec.message() +
                 ")");
        // The message has already been logged, so the error code can be reused.
        fs::remove(temporary, ec);
        return false;
    }
    // Runs only once the new file is in place; a failed store leaves the older files alone.
    removeOthers(name, file);
    return true;
}

void SoundCache::removeOthers(const std::string& name, const fs::path& keep) const {
    std::error_code ec;
    const std::string prefix = name + "-";
    // The error-code overloads do not throw; a directory that cannot be read just ends the
    // clean-up.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string file = p.filename().string();
        if (p == keep || file.rfind(prefix, 0) != 0 || p.extension() != EXTENSION) continue;
        // Kept apart from the loop's own error code, so one file that cannot be removed does not
        // stop the walk.
        std::error_code ignored;
        fs::remove(p, ignored);
    }
}

}  // namespace content
