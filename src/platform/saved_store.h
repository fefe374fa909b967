#pragma once
// The persistent key-value store that holds everything the game remembers between runs.
// One store is open per run (the app opens it at start-up); every scene reads and writes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SavedStore {
  public:
    // One saved value as text, for dumps: kind is "int", "float" or "string".
    struct Entry {
        std::string key;
        std::string kind;
        std::string value;
    };

    // Opens (or creates) the store at path. A file that is damaged or is not a store is moved
    // aside under a unique name and a fresh store is started; nothing is deleted.
    static bool open(const std::string& path);
    static void close();
    // True while a store opened with open() is in use (the in-memory stand-in does not count).
    static bool isOpen();
    static std::string defaultPath();
    // What to tell the player when the last open() had to move a damaged file aside.
    static std::string lastRecoveryNotice();

    static std::int32_t getInt(std::string_view key, std::int32_t def = 0);
    static float getFloat(std::string_view key, float def = 0.0f);
    static std::string getString(std::string_view key, const std::string& def = "");
    static void setInt(std::string_view key, std::int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, const std::string& value);
    static bool hasKey(std::string_view key);
    static void deleteAll();
    // Every saved value, sorted by key.
    static std::vector<Entry> all();
};

}  // namespace eng
