#pragma once
// The persistent key-value store that holds everything the game remembers between runs.
// One store is open per run (the app opens it at start-up); every scene reads and writes it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

    // Opens (or creates) the store at path; true when its values are saved there. A file that
    // SQLite cannot read as a healthy store (an error at open or first read, a failed integrity
    // check, a header marked read-only, a file cut shorter than a header) is moved aside under a
    // unique name and a fresh store is started. Where the file or its folder cannot be written,
    // the run keeps its values in memory, starting from the saved ones when they can be read,
    // and returns false. Nothing is ever deleted.
    static bool open(const std::string& path);
    static void close();
    // A store for this run only, starting empty: nothing is read from or written to disk.
    static void openInMemory();
    // Sets the run's store aside untouched: until bringBack(), reads and writes go to an empty
    // store kept in memory (a race played again), and nothing reaches the file. False, with a
    // log line, when a store is already set aside.
    static bool setAside();
    // Puts the store set aside back as it was; the store kept in memory meanwhile is dropped.
    static void bringBack();
    static bool isSetAside();
    // True while values are saved to a file (a store kept in memory does not count).
    static bool isOpen();
    static std::string defaultPath();
    // What to tell the player about the store in this run: a damaged file moved aside, or
    // progress that cannot be saved and why (also while writes the file refused wait for it).
    // Empty when all is well. Any scene may show it.
    static std::string lastRecoveryNotice();
    // While the file refuses writes (a full disk): that the run's progress waits in memory and
    // why; empty when every value is saved. The screens that show progress show it.
    static std::string savingNotice();
    // Tries the waiting values again (every write does too); true when none wait any more.
    static bool retryPending();

    static std::int32_t getInt(std::string_view key, std::int32_t def = 0);
    static float getFloat(std::string_view key, float def = 0.0f);
    static std::string getString(std::string_view key, const std::string& def = "");
    static void setInt(std::string_view key, std::int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, const std::string& value);
    // Many whole numbers in one durable write: far quicker than one write each (every write
    // waits for the disk), and a refused write keeps none of them on disk.
    static void setInts(const std::vector<std::pair<std::string, std::int32_t>>& values);
    static bool hasKey(std::string_view key);
    static void deleteAll();
    // Every saved value, sorted by key.
    static std::vector<Entry> all();
};

}  // namespace eng
