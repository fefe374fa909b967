#pragma once
// One store of saved values: an in-memory copy of every value, mirrored to an SQLite file
// while one is attached. Owned and driven by SavedStore, which decides what to do when a file
// is damaged or cannot be written.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

using StoredValue = std::variant<std::int32_t, float, std::string>;

// "int", "float" or "string", and the value as text, for dumps.
const char* storedKindName(const StoredValue& value);
std::string storedValueText(const StoredValue& value);

// How an attempt to use a file as the store ended.
enum class StoreOutcome {
    Ok,
    Damaged,     // the file is not a healthy store
    Unwritable,  // the file cannot be written here, or not now: permissions, a full disk, a lock
};

class StoreFile {
  public:
    StoreFile();
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens (or creates) the store at path for reading and writing and loads its values.
    // Fills `reason` when the outcome is not Ok; nothing is attached then.
    StoreOutcome attach(const std::string& path, std::string& reason);
    // Loads the values of the store at path without writing to it, and stays in memory.
    bool loadReadOnly(const std::string& path, std::string& reason);
    bool onDisk() const { return db_ != nullptr; }
    // Stops mirroring to the file; the values stay.
    void detach();

    const StoredValue* find(std::string_view key) const;
    const std::map<std::string, StoredValue, std::less<>>& entries() const { return cache_; }
    // The value is kept in memory either way; false with the file's reason when it refused.
    // A refused value waits, and goes to the file with the next write that the file takes.
    bool write(std::string_view key, StoredValue value, std::string& reason);
    // The values go to the file in one transaction (one sync): all of them or, when the file
    // refuses any, none. Memory takes them all either way.
    bool writeAll(const std::vector<std::pair<std::string, StoredValue>>& values,
                  std::string& reason);
    bool clear(std::string& reason);
    // Whether values (or a clearing) the file refused are waiting for it.
    bool hasPending() const { return pendingClear_ || !pending_.empty(); }
    // Writes every waiting value in one transaction; false with the reason while refused.
    bool flushPending(std::string& reason);

  private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    StoreOutcome openDb(const std::string& name, int flags, DbHandle& out,
                        std::string& reason) const;
    StoreOutcome prepare(bool writable, std::string& reason);
    StoreOutcome fail(int code, std::string& reason) const;
    Statement compile(const char* sql, int& code) const;
    StoreOutcome exec(const char* sql, std::string& reason) const;
    StoreOutcome checkIntegrity(std::string& reason) const;
    StoreOutcome checkSchema(bool& hasTable, std::string& reason) const;
    StoreOutcome checkNoOtherTables(std::string& reason) const;
    StoreOutcome loadCache(std::string& reason);
    void loadRow(sqlite3_stmt* stmt);
    bool upsert(std::string_view key, const StoredValue& value, std::string& reason);

    DbHandle db_;
    Statement upsert_;
    Statement deleteAll_;
    std::map<std::string, StoredValue, std::less<>> cache_;
    // Keys whose values in `cache_` the file has not taken yet, and a clearing it refused.
    std::set<std::string, std::less<>> pending_;
    bool pendingClear_ = false;
};

}  // namespace eng
