#include "platform/saved_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>

#include "platform/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr char APP_DIR[] = "throttle-rush";
constexpr char STORE_FILE[] = "progress.db";
constexpr char MEMORY_STORE[] = ":memory:";
constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr char KIND_INT[] = "int";
constexpr char KIND_FLOAT[] = "float";
constexpr char KIND_STRING[] = "string";

using Value = std::variant<std::int32_t, float, std::string>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

enum class OpenResult { Ok, NotAStore, Failed };

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* kindName(const Value& value) {
    switch (value.index()) {
        case 0:
            return KIND_INT;
        case 1:
            return KIND_FLOAT;
        default:
            return KIND_STRING;
    }
}

std::string valueText(const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return floatText(*f);
    return std::get<std::string>(value);
}

// One open SQLite store: the table on disk plus a read cache that mirrors it.
class StoreFile {
  public:
    // Fills `reason` when the result is not Ok.
    static OpenResult openAt(const std::string& path, std::unique_ptr<StoreFile>& out,
                             std::string& reason) {
        auto store = std::unique_ptr<StoreFile>(new StoreFile());
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        store->db_.reset(raw);
        if (rc != SQLITE_OK) {
            reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            return OpenResult::Failed;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
        const OpenResult result = store->prepare(reason);
        if (result == OpenResult::Ok) out = std::move(store);
        return result;
    }

    const Value* find(std::string_view key) const {
        const auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : &it->second;
    }

    const std::map<std::string, Value, std::less<>>& entries() const { return cache_; }

    void write(std::string_view key, Value value) {
        // The cache takes the value even if the disk refuses it, so this run stays consistent.
        sqlite3_stmt* stmt = upsert_.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, kindName(value), -1, SQLITE_STATIC);
        bindValue(stmt, 3, value);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            log("SavedStore: could not save " + inQuotes(key) + ": " + sqlite3_errmsg(db_.get()));
        }
        sqlite3_clear_bindings(stmt);
        sqlite3_reset(stmt);
        cache_.insert_or_assign(std::string(key), std::move(value));
    }

    void clear() {
        sqlite3_stmt* stmt = deleteAll_.get();
        sqlite3_reset(stmt);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            log(std::string("SavedStore: could not delete the saved values: ") +
                sqlite3_errmsg(db_.get()));
        }
        sqlite3_reset(stmt);
        cache_.clear();
    }

  private:
    StoreFile() = default;

    static void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(stmt, index, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(stmt, index, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }

    OpenResult fail(int code, std::string& reason) const {
        reason = sqlite3_errmsg(db_.get());
        return isDamageCode(code) ? OpenResult::NotAStore : OpenResult::Failed;
    }

    Statement compile(const char* sql, int& code) const {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
        return Statement(raw);
    }

    OpenResult exec(const char* sql, std::string& reason) const {
        const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenResult::Ok : fail(rc, reason);
    }

    OpenResult prepare(std::string& reason) {
        // Read only until the file is known to be a store: a foreign file is moved aside unchanged.
        if (auto r = checkIntegrity(reason); r != OpenResult::Ok) return r;
        bool hasTable = false;
        if (auto r = checkSchema(hasTable, reason); r != OpenResult::Ok) return r;
        // WAL with a full sync on every commit: a write is on disk when the call returns.
        if (auto r = exec("PRAGMA journal_mode=WAL", reason); r != OpenResult::Ok) return r;
        if (auto r = exec("PRAGMA synchronous=FULL", reason); r != OpenResult::Ok) return r;
        if (!hasTable) {
            const char* create =
                "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
            if (auto r = exec(create, reason); r != OpenResult::Ok) return r;
        }
        if (auto r = loadCache(reason); r != OpenResult::Ok) return r;
        int code = SQLITE_OK;
        upsert_ =
            compile("INSERT OR REPLACE INTO progress(key, kind, value) VALUES(?1, ?2, ?3)", code);
        if (code != SQLITE_OK) return fail(code, reason);
        deleteAll_ = compile("DELETE FROM progress", code);
        if (code != SQLITE_OK) return fail(code, reason);
        return OpenResult::Ok;
    }

    OpenResult checkIntegrity(std::string& reason) const {
        int code = SQLITE_OK;
        Statement stmt = compile("PRAGMA quick_check(1)", code);
        if (code != SQLITE_OK) return fail(code, reason);
        code = sqlite3_step(stmt.get());
        if (code != SQLITE_ROW) return fail(code, reason);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        const std::string verdict = text ? text : "";
        if (verdict == "ok") return OpenResult::Ok;
        reason = "integrity check failed: " + verdict;
        return OpenResult::NotAStore;
    }

    // A store is an empty database or one whose `progress` table has our three columns.
    OpenResult checkSchema(bool& hasTable, std::string& reason) const {
        int code = SQLITE_OK;
        Statement columns = compile("SELECT name FROM pragma_table_info('progress')", code);
        if (code != SQLITE_OK) return fail(code, reason);
        int found = 0;
        int count = 0;
        while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
            const std::string_view column = name ? name : "";
            ++count;
            if (column == "key" || column == "kind" || column == "value") ++found;
        }
        if (code != SQLITE_DONE) return fail(code, reason);
        hasTable = count > 0;
        if (found == 3) return OpenResult::Ok;
        if (hasTable) {
            reason = "its progress table has other columns";
            return OpenResult::NotAStore;
        }
        return checkNoOtherTables(reason);
    }

    OpenResult checkNoOtherTables(std::string& reason) const {
        int code = SQLITE_OK;
        Statement stmt = compile("SELECT count(*) FROM sqlite_master", code);
        if (code != SQLITE_OK) return fail(code, reason);
        code = sqlite3_step(stmt.get());
        if (code != SQLITE_ROW) return fail(code, reason);
        if (sqlite3_column_int(stmt.get(), 0) == 0) return OpenResult::Ok;
        reason = "it holds another program's tables";
        return OpenResult::NotAStore;
    }

    OpenResult loadCache(std::string& reason) {
        int code = SQLITE_OK;
        Statement stmt = compile("SELECT key, kind, value FROM progress", code);
        if (code != SQLITE_OK) return fail(code, reason);
        while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) loadRow(stmt.get());
        if (code != SQLITE_DONE) return fail(code, reason);
        return OpenResult::Ok;
    }

    // A row we cannot read stays on disk untouched; reads of its key give the default.
    void loadRow(sqlite3_stmt* stmt) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string key(keyText ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const std::string kind = kindText ? kindText : "";
        std::optional<Value> value = decode(kind, stmt, 2);
        if (!value) {
            log("SavedStore: ignoring saved value " + inQuotes(key) + " of kind " + inQuotes(kind) +
                ": it cannot be read as that kind; reads of it give the default");
            return;
        }
        cache_.insert_or_assign(key, std::move(*value));
    }

    static std::optional<Value> decode(const std::string& kind, sqlite3_stmt* stmt, int column) {
        const int type = sqlite3_column_type(stmt, column);
        if (kind == KIND_INT && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return Value(static_cast<std::int32_t>(v));
        }
        if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            return Value(static_cast<float>(sqlite3_column_double(stmt, column)));
        }
        if (kind == KIND_STRING && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return Value(
                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
        }
        return std::nullopt;
    }

    DbHandle db_;
    Statement upsert_;
    Statement deleteAll_;
    std::map<std::string, Value, std::less<>> cache_;
};

struct StoreState {
    std::unique_ptr<StoreFile> file;
    bool inMemory = false;
    std::string recoveryNotice;
};

StoreState& state() {
    static StoreState s;
    return s;
}

// Calls made before any open() (tests, tools) get a throwaway in-memory store instead of a crash.
StoreFile* store() {
    StoreState& s = state();
    if (s.file) return s.file.get();
    std::string reason;
    if (StoreFile::openAt(MEMORY_STORE, s.file, reason) != OpenResult::Ok) {
        log("SavedStore: no store is open and no in-memory store could be made: " + reason);
        return nullptr;
    }
    s.inMemory = true;
    log("SavedStore: no store is open; keeping values in memory only for now");
    return s.file.get();
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::string uniqueAsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + timestamp();
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the damaged file and its journal files aside; returns the new name, empty on failure.
std::string moveAside(const std::string& path) {
    const std::string target = uniqueAsideName(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        log("SavedStore: could not move " + inQuotes(path) + " aside: " + ec.message());
        return {};
    }
    // A stale journal would otherwise be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            log("SavedStore: could not move " + inQuotes(path + suffix) +
                " aside: " + ec.message());
        }
    }
    return target;
}

bool makeParentDirs(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (!ec) return true;
    log("SavedStore: could not create the folder " + inQuotes(parent.string()) + ": " +
        ec.message());
    return false;
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : ".";
}

}  // namespace

bool SavedStore::open(const std::string& path) {
    close();
    StoreState& s = state();
    s.recoveryNotice.clear();
    if (!makeParentDirs(path)) return false;

    std::string reason;
    OpenResult result = StoreFile::openAt(path, s.file, reason);
    if (result == OpenResult::NotAStore) {
        const std::string moved = moveAside(path);
        if (moved.empty()) return false;
        log("SavedStore: " + inQuotes(path) + " is damaged or not a progress store (" + reason +
            "); moved it to " + inQuotes(moved) + " and started a fresh store");
        s.recoveryNotice =
            "Your saved progress could not be read, so a fresh one was started. The old file "
            "was kept as " +
            moved + ".";
        result = StoreFile::openAt(path, s.file, reason);
    }
    if (result != OpenResult::Ok) {
        log("SavedStore: could not open " + inQuotes(path) + ": " + reason);
        return false;
    }
    return true;
}

void SavedStore::close() {
    StoreState& s = state();
    s.file.reset();
    s.inMemory = false;
}

bool SavedStore::isOpen() {
    const StoreState& s = state();
    return s.file && !s.inMemory;
}

std::string SavedStore::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    const fs::path base = dataHome && *dataHome == '/' ? fs::path(dataHome)
                                                       : fs::path(homeDir()) / ".local" / "share";
    return (base / APP_DIR / STORE_FILE).string();
}

std::string SavedStore::lastRecoveryNotice() {
    return state().recoveryNotice;
}

std::int32_t SavedStore::getInt(std::string_view key, std::int32_t def) {
    const StoreFile* s = store();
    const Value* v = s ? s->find(key) : nullptr;
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float SavedStore::getFloat(std::string_view key, float def) {
    const StoreFile* s = store();
    const Value* v = s ? s->find(key) : nullptr;
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string SavedStore::getString(std::string_view key, const std::string& def) {
    const StoreFile* s = store();
    const Value* v = s ? s->find(key) : nullptr;
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? *text : def;
}

void SavedStore::setInt(std::string_view key, std::int32_t value) {
    if (StoreFile* s = store()) s->write(key, value);
}

void SavedStore::setFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which reads back as nothing; keep the old value instead.
    if (std::isnan(value)) {
        log("SavedStore: refusing to save a non-number under " + inQuotes(key) +
            "; the old value is kept");
        return;
    }
    if (StoreFile* s = store()) s->write(key, value);
}

void SavedStore::setString(std::string_view key, const std::string& value) {
    if (StoreFile* s = store()) s->write(key, value);
}

bool SavedStore::hasKey(std::string_view key) {
    const StoreFile* s = store();
    return s && s->find(key) != nullptr;
}

void SavedStore::deleteAll() {
    if (StoreFile* s = store()) s->clear();
}

std::vector<SavedStore::Entry> SavedStore::all() {
    std::vector<Entry> out;
    const StoreFile* s = store();
    if (!s) return out;
    out.reserve(s->entries().size());
    for (const auto& [key, value] : s->entries()) {
        out.push_back({key, kindName(value), valueText(value)});
    }
    return out;
}

}  // namespace eng
