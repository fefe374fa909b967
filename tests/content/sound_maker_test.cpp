// How the bank's sounds are delivered: each at the bank's common peak, silent clips as long
// as the real ones (headless runs keep their timing), sounds from the disk cache bit for bit
// the same as freshly made ones, sounds made in the background the same again, and damaged
// cache files ignored and rebuilt.
#include "content/sound_maker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "../case_names.h"
#include "content/library.h"
#include "content/sound_cache.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own empty cache directory and leaves the library as it found it.
class SoundDelivery : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : tag)
            if (c == '/') c = '_';
        dir =
            fs::temp_directory_path() / ("throttle-sounds-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(dir);
        reset();
    }
    void TearDown() override {
        content::waitForSounds();
        reset();
        fs::remove_all(dir);
    }
    static void reset() {
        content::holdSounds(false);
        content::setSoundMode(content::SoundMode::Made);
        content::setSoundCacheDirectory("");
        content::forgetGenerated();
    }
    // The sound made from scratch, with no cache in the way.
    static std::vector<std::int16_t> fresh(const std::string& name) {
        reset();
        return content::sound(name)->samples;
    }
    // From now on sounds go through the cache; nothing made so far is remembered.
    void useCache() {
        content::forgetGenerated();
        content::setSoundCacheDirectory(dir.string());
    }
    fs::path fileOf(const std::string& name) const {
        return content::SoundCache(dir).fileFor(name, content::SoundMaker::cacheKey(name));
    }

    fs::path dir;
};

// The bank's common peak, 80 % of full scale, give or take half a decibel.
constexpr int PEAK_LOW = 24750;
constexpr int PEAK_HIGH = 27770;
constexpr int RAIL = 32767;

class EverySound : public SoundDelivery, public ::testing::WithParamInterface<std::string> {};

TEST_P(EverySound, HasASilentClipExactlyAsLongAsItself) {
    const auto made = content::sound(GetParam());
    // The made clip is not forgotten first, so the change of mode alone must lead to a different
    // clip.
    content::setSoundMode(content::SoundMode::Silent);
    const auto silent = content::sound(GetParam());
    EXPECT_EQ(silent->frames, made->frames);
    EXPECT_EQ(silent->sampleRate, made->sampleRate);
    EXPECT_TRUE(silent->ready());
    EXPECT_TRUE(silent->samples.empty()) << "nothing is synthesised for a silent clip";
}

TEST_P(EverySound, ComesBackFromTheDiskCacheBitForBit) {
    const auto expected = fresh(GetParam());
    useCache();
    EXPECT_EQ(content::sound(GetParam())->samples, expected) << "made and stored";
    ASSERT_TRUE(fs::exists(fileOf(GetParam())));
    // Without this the second request could be answered from memory and the file would go unread.
    // Equal samples do not prove a read either, since a remade sound is the same; the halved click
    // further down settles that.
    content::forgetGenerated();
    EXPECT_EQ(content::sound(GetParam())->samples, expected) << "read back";
}

TEST_P(EverySound, MadeInTheBackgroundEqualsMadeAtOnce) {
    // Has to come before the switch to Background, because fresh sets the mode back to Made.
    const auto expected = fresh(GetParam());
    content::setSoundMode(content::SoundMode::Background);
    const auto clip = content::sound(GetParam());
    EXPECT_EQ(clip->frames, expected.size()) << "the length is known at once";
    // The clip handed out earlier is filled in place: the same pointer is checked after the wait,
    // without asking for the sound again.
    content::waitForSounds();
    ASSERT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples, expected);
}

// What the player hears of each sound: the bank's sounds all peak near 80 % of full scale, so
// none is lost under the others, and none is driven into the rails of its 16 bits (a clipped
// sound crackles). How a float sample rounds to 16 bits is the clip's own (audio_clip_test).
TEST_P(EverySound, PeaksWithTheRestOfTheBankAndNeverClips) {
    const auto clip = content::sound(GetParam());
    ASSERT_FALSE(clip->samples.empty());
    int peak = 0;
    size_t railed = 0;
    for (const std::int16_t s : clip->samples) {
        const int magnitude = std::abs(static_cast<int>(s));
        peak = std::max(peak, magnitude);
        if (magnitude >= RAIL) ++railed;
    }
    EXPECT_GE(peak, PEAK_LOW) << "quieter than the rest of the bank";
    EXPECT_LE(peak, PEAK_HIGH) << "louder than the rest of the bank";
    EXPECT_EQ(railed, 0u) << "samples at full scale";
}

// A name added to soundNames gets all these tests by itself. It also becomes part of the test
// name, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bank, EverySound, ::testing::ValuesIn(content::soundNames()),
                         [](const auto& info) { return info.param; });

// A window holds the worker until its first frame is on screen: clips handed out meanwhile
// wait, silent, and are made (the same bits) once it goes; waiting for them lets it go too.
TEST_F(SoundDelivery, AHeldWorkerMakesNothingUntilReleased) {
    const auto expected = fresh("click");
    useCache();
    content::setSoundMode(content::SoundMode::Background);
    content::holdSounds(true);
    const auto clip = content::sound("click");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(clip->ready()) << "made while held";
    EXPECT_FALSE(fs::exists(fileOf("click")));
    content::holdSounds(false);
    content::waitForSounds();
    ASSERT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples, expected);
}

TEST_F(SoundDelivery, WaitingForSoundsLetsAHeldWorkerGo) {
    const auto expected = fresh("horn");
    content::setSoundMode(content::SoundMode::Background);
    content::holdSounds(true);
    const auto clip = content::sound("horn");
    content::waitForSounds();
    ASSERT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples, expected);
}

TEST_F(SoundDelivery, AStoredSoundIsReadInsteadOfMadeAgain) {
    const std::string name = "click";
    auto forged = fresh(name);
    // Halved samples keep the length but differ from the synthesis, for example 1001 becomes 500,
    // so the final comparison tells a read from a remake.
    for (auto& s : forged) s = static_cast<std::int16_t>(s / 2);
    const content::SoundCache cache(dir);
    ASSERT_TRUE(cache.store(name, content::SoundMaker::cacheKey(name), 22050, forged));
    reset();
    useCache();
    EXPECT_EQ(content::sound(name)->samples, forged);
}

TEST_F(SoundDelivery, StoringASoundRemovesItsFilesUnderOlderKeys) {
    useCache();
    // The two old files are written directly, not through the cache, so the directory must exist
    // already.
    fs::create_directories(dir);
    const fs::path older = content::SoundCache(dir).fileFor("click", 1);
    const fs::path otherSound = content::SoundCache(dir).fileFor("horn", 1);
    std::ofstream(older) << "old";
    std::ofstream(otherSound) << "old";
    content::sound("click");
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(otherSound)) << "only the same sound's files go";
    EXPECT_TRUE(fs::exists(fileOf("click")));
}

TEST_F(SoundDelivery, AnUnwritableCacheStillGivesTheSoundWithALogLine) {
    const auto expected = fresh("goNow");
    // A regular file in the directory's place makes writing fail for every user, root included,
    // which removing permissions would not.
    std::ofstream(dir.string()) << "a file where the directory should be";
    useCache();
    eng::ScopedLogCapture log;
    EXPECT_EQ(content::sound("goNow")->samples, expected);
    EXPECT_TRUE(log.contains("Sound cache: cannot write"));
    fs::remove(dir);
}

// Ways a cache file goes bad; each is ignored, reported, and replaced by an intact file.
struct Damage {
    const char* name;
    // Edits the file in place; the test then expects the original size and samples to return.
    void (*apply)(const fs::path& file);
    // GoogleTest finds this when it prints a parameter and shows the name instead of the raw
    // bytes.
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const Damage& c) {
    return c.name;
}

void truncateHalf(const fs::path& f) {
    fs::resize_file(f, fs::file_size(f) / 2);
}
void emptyFile(const fs::path& f) {
    fs::resize_file(f, 0);
}
// The size stays the same, so only a check of the contents can notice this damage.
void flipASample(const fs::path& f) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekg(-3, std::ios::end);
    const char c = static_cast<char>(io.get() ^ 0x5A);
    // Reading moved the position on by one, and a file stream needs a seek between a read and a
    // write.
    io.seekp(-3, std::ios::end);
    io.put(c);
}
void foreignMagic(const fs::path& f) {
    // Opening for both input and output keeps the contents, so the put replaces just the first
    // byte.
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.put('X');
}
void extraBytes(const fs::path& f) {
    std::ofstream(f, std::ios::app | std::ios::binary) << "tail";
}

class DamagedCacheFile : public SoundDelivery, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCacheFile, IsIgnoredReportedAndRebuilt) {
    const std::string name = "countdown";
    const auto expected = fresh(name);
    useCache();
    content::sound(name);
    const fs::path file = fileOf(name);
    // Measured before the damage, as the size the rebuilt file must have again.
    const auto intactSize = fs::file_size(file);
    GetParam().apply(file);
    content::forgetGenerated();
    eng::ScopedLogCapture log;
    EXPECT_EQ(content::sound(name)->samples, expected);
    EXPECT_TRUE(log.contains("is damaged")) << GetParam().name;
    EXPECT_EQ(fs::file_size(file), intactSize) << "stored again, whole";
    // Loads straight from the file, since another call to sound could return the remembered clip
    // and hide a bad rewrite.
    const auto reread = content::SoundCache(dir).load(name, content::SoundMaker::cacheKey(name),
                                                      22050, expected.size());
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(*reread, expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, DamagedCacheFile,
                         ::testing::Values(Damage{"truncated", truncateHalf},
                                           Damage{"empty", emptyFile},
                                           Damage{"flipped_sample", flipASample},
                                           Damage{"foreign_magic", foreignMagic},
                                           Damage{"extra_bytes", extraBytes}),
                         case_names::ByCaseName());

TEST(SoundCacheDirectory, FollowsXdgCacheHomeAndIgnoresARelativeOne) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    const std::string keep = savedXdg ? savedXdg : "";
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(content::defaultSoundCacheDirectory(), "/somewhere/cache/throttle-rush");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(content::defaultSoundCacheDirectory(),
                  (fs::path(home) / ".cache" / "throttle-rush").string());
    }
    // Only the pointer is tested, so a variable that was set but empty is restored as empty and
    // one that was unset is removed again.
    if (savedXdg)
        setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

}  // namespace
