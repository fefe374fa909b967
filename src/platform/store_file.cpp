/*
 * Keeps typed values in an in-memory map and mirrors changes to an SQLite table named progress
 * while a file is attached. Opening a file goes through an integrity check and a schema check
 * before its rows fill the map; a writable open then also compiles the statements that writes
 * need. Lookups are answered from the map. A write changes the map first, marks its key as waiting
 * and then flushes, and the key stays waiting until the file takes it or a clear or detach drops
 * it. SQLite failures are sorted into damage or a refusal to write, with a reason in words.
 */
#include "platform/store_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <filesystem>
#include <optional>

#include "platform/log.h"

namespace eng {
namespace {

// How long SQLite keeps retrying a locked file before it gives up with SQLITE_BUSY, which ends
// here as Unwritable; a write can block its caller that long.
constexpr int BUSY_TIMEOUT_MS = 2000;
// These words are stored in the kind column and compared on loading, so changing one makes rows
// already saved under it unreadable.
constexpr char KIND_INT[] = "int";
constexpr char KIND_FLOAT[] = "float";
constexpr char KIND_STRING[] = "string";

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Gives the shortest text that reads back as the same float, so 0.1f becomes "0.1", whatever the
// locale. to_chars writes no ending zero, hence the length taken from result.ptr.
std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Errors that say the file cannot be written (or not now), not that its contents are bad.
bool blocksWriting(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return true;
        case SQLITE_READONLY:
            // The plain code on a file we may write is the header's own read-only mark, which
            // is damage; the others name the folder, the lock or the journal.
            return code != SQLITE_READONLY;
        // A failed or short read speaks against the contents and counts as damage; other I/O
        // errors, such as a failed write or sync, count as a refusal.
        case SQLITE_IOERR:
            return code != SQLITE_IOERR_READ && code != SQLITE_IOERR_SHORT_READ;
        default:
            return false;
    }
}

// What a refusal says to the player: a full disk by that name (SQLite calls most of its
// failed writes a "disk I/O error"), else SQLite's own words.
std::string refusalText(sqlite3* db, int code) {
    // The handle keeps the error of its latest call, so this has to run before anything else is
    // done with `db`. With no handle, only the general text for the code is available.
    const int base = code & 0xff;
    const bool ioError = base == SQLITE_IOERR || base == SQLITE_CANTOPEN;
    if (base == SQLITE_FULL || (db && ioError && sqlite3_system_errno(db) == ENOSPC))
        return "the disk is full";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// In a URI `%` starts an escape, `?` the parameters and `#` a fragment, so a path holding them
// must be escaped or another file would be named. The path a?b becomes file:a%3fb?immutable=1.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char ch : path) {
        if (ch == '%') {
            uri += "%25";
        } else if (ch == '?') {
            uri += "%3f";
        } else if (ch == '#') {
            uri += "%23";
        } else {
            uri += ch;
        }
    }
    return uri + "?immutable=1";
}

// A missing journal sets `ec` and counts as having no content, just like an empty one.
bool hasJournalContent(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// Text is bound by pointer, not copied, so `value` must outlive the step; upsert unbinds it before
// returning. Widening a float to a double loses nothing.
void bindValue(sqlite3_stmt* stmt, int index, const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(stmt, index, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, index, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

// Gives a value only when the kind word and the type SQLite actually stored agree; an unknown
// kind, a NULL or a mismatch gives nullopt.
std::optional<StoredValue> decode(const std::string& kind, sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    if (kind == KIND_INT && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        // SQLite integers have 64 bits: 2147483648 is refused here instead of being cut down to a
        // different number.
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return StoredValue(static_cast<std::int32_t>(v));
    }
    // A whole number stored as an integer is accepted too, so 3 reads as 3.0f.
    if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(stmt, column);
        // A double beyond a float's range has no float value to give.
        if (!(v >= -FLT_MAX && v <= FLT_MAX)) return std::nullopt;
        return StoredValue(static_cast<float>(v));
    }
    if (kind == KIND_STRING && type == SQLITE_TEXT) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form, and
        // zero bytes inside the text survive.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        if (!text) return StoredValue(std::string());
        return StoredValue(
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    return std::nullopt;
}

}  // namespace

const char* storedKindName(const StoredValue& value) {
    // The cases follow the order of the types in StoredValue, so reordering the variant means
    // changing them too. The names returned are constants, which lets upsert bind them without a
    // copy.
    switch (value.index()) {
        case 0:
            return KIND_INT;
        case 1:
            return KIND_FLOAT;
        default:
            return KIND_STRING;
    }
}

std::string storedValueText(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return floatText(*f);
    return std::get<std::string>(value);
}

void StoreFile::DbCloser::operator()(sqlite3* db) const {
    // The v2 close waits for statements still open on the connection instead of failing because of
    // them.
    sqlite3_close_v2(db);
}

void StoreFile::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

StoreFile::StoreFile() = default;
StoreFile::~StoreFile() = default;

// The old file, its waiting writes and the values in memory are dropped before the new file is
// tried, so a failed attach leaves an empty store in memory.
StoreOutcome StoreFile::attach(const std::string& path, std::string& reason) {
    detach();
    cache_.clear();
    const StoreOutcome opened =
        openDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db_, reason);
    if (opened != StoreOutcome::Ok) return opened;
    const StoreOutcome prepared = prepare(true, reason);
    if (prepared != StoreOutcome::Ok) {
        // Preparing can fail after some rows were loaded, so both the handle and the partial
        // values go.
        detach();
        cache_.clear();
    }
    return prepared;
}

bool StoreFile::loadReadOnly(const std::string& path, std::string& reason) {
    // An immutable read makes no lock or journal file, so it leaves nothing behind in a folder
    // and works where the folder cannot be written; but it does not see a journal's unmerged
    // writes, so with such a journal the plain read goes first.
    const std::string names[2] = {immutableUri(path), path};
    const int flags[2] = {SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, SQLITE_OPEN_READONLY};
    const int first = hasJournalContent(path) ? 1 : 0;
    bool loaded = false;
    for (int attempt = 0; attempt < 2 && !loaded; ++attempt) {
        // Without a journal the order is 0, 1 (immutable, then plain); with one, `first` is 1 and
        // the order is 1, 0.
        const int i = (first + attempt) % 2;
        detach();
        cache_.clear();
        loaded = openDb(names[i], flags[i], db_, reason) == StoreOutcome::Ok &&
                 prepare(false, reason) == StoreOutcome::Ok;
    }
    if (!loaded) cache_.clear();
    // The file is closed even after success, so later writes change memory alone. After two
    // failures `reason` is that of the second attempt.
    detach();
    return loaded;
}

void StoreFile::detach() {
    // Waiting writes are dropped, not flushed; they remain in the map but are no longer marked for
    // any file. The statements go before the connection they belong to, so that it can close at
    // once.
    pending_.clear();
    pendingClear_ = false;
    upsert_.reset();
    deleteAll_.reset();
    db_.reset();
}

// The map compares string views directly, so no string is built for a lookup. The pointer holds
// until the values are cleared or another file is loaded; a write to the same key changes the
// value behind it.
const StoredValue* StoreFile::find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

// Needs a file attached for writing, as that is when the statement is compiled. An existing row
// with the same key is replaced.
bool StoreFile::upsert(std::string_view key, const StoredValue& value, std::string& reason) {
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, storedKindName(value), -1, SQLITE_STATIC);
    bindValue(stmt, 3, value);
    const int code = sqlite3_step(stmt);
    const bool done = code == SQLITE_DONE;
    // The reason is read before the clean-up calls below can change the connection's last error.
    if (!done) reason = refusalText(db_.get(), code);
    sqlite3_clear_bindings(stmt);
    sqlite3_reset(stmt);
    return done;
}

bool StoreFile::write(std::string_view key, StoredValue value, std::string& reason) {
    // The copy in memory takes the value even if the disk refuses it, so this run stays whole.
    cache_.insert_or_assign(std::string(key), std::move(value));
    if (!db_) return true;
    // The set holds keys, not values: if 5 and then 7 are refused for one key, the next flush
    // writes just the 7 found in the map.
    pending_.emplace(key);
    return flushPending(reason);
}

bool StoreFile::writeAll(const std::vector<std::pair<std::string, StoredValue>>& values,
                         std::string& reason) {
    // When a key is listed twice, its last value wins.
    for (const auto& [key, value] : values) cache_.insert_or_assign(key, value);
    if (!db_) return true;
    for (const auto& entry : values) pending_.insert(entry.first);
    return flushPending(reason);
}

bool StoreFile::clear(std::string& reason) {
    cache_.clear();
    if (!db_) return true;
    // Waiting keys must go along with the map, since a flush looks each one up there and would
    // throw on a missing key. Writes made after a refused clearing wait beside it.
    pending_.clear();
    pendingClear_ = true;
    return flushPending(reason);
}

bool StoreFile::flushPending(std::string& reason) {
    if (!db_ || !hasPending()) return true;
    // One value alone is one statement, as durable as a transaction and a wait less.
    if (pending_.size() == 1 && !pendingClear_) {
        const std::string& key = *pending_.begin();
        if (!upsert(key, cache_.at(key), reason)) return false;
        pending_.clear();
        return true;
    }
    // IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
    // through the batch.
    bool saved = exec("BEGIN IMMEDIATE", reason) == StoreOutcome::Ok;
    // The clearing runs before the waiting values are written; the other way round it would delete
    // them.
    if (saved && pendingClear_) {
        sqlite3_stmt* stmt = deleteAll_.get();
        sqlite3_reset(stmt);
        const int code = sqlite3_step(stmt);
        saved = code == SQLITE_DONE;
        if (!saved) reason = refusalText(db_.get(), code);
        sqlite3_reset(stmt);
    }
    for (auto it = pending_.begin(); saved && it != pending_.end(); ++it)
        saved = upsert(*it, cache_.at(*it), reason);
    if (saved) saved = exec("COMMIT", reason) == StoreOutcome::Ok;
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and no ROLLBACK is needed. Its result is ignored, so `reason` keeps the first refusal.
    if (!saved) {
        // A refused transaction leaves the file as it was before it began; the values wait.
        if (!sqlite3_get_autocommit(db_.get()))
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    pendingClear_ = false;
    return true;
}

StoreOutcome StoreFile::openDb(const std::string& name, int flags, DbHandle& out,
                               std::string& reason) const {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it must be closed too, so it
    // is owned before the result is looked at.
    out.reset(raw);
    if (rc != SQLITE_OK) {
        const int code = raw ? sqlite3_extended_errcode(raw) : rc;
        reason = refusalText(raw, code);
        out.reset();
        return blocksWriting(code) ? StoreOutcome::Unwritable : StoreOutcome::Damaged;
    }
    // From here on calls return extended codes, which blocksWriting needs to tell a failed read
    // from a failed write.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
    return StoreOutcome::Ok;
}

// Call it straight after the failing call, while the connection still holds that error.
StoreOutcome StoreFile::fail(int code, std::string& reason) const {
    reason = refusalText(db_.get(), code);
    return blocksWriting(code) ? StoreOutcome::Unwritable : StoreOutcome::Damaged;
}

StoreFile::Statement StoreFile::compile(const char* sql, int& code) const {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    return Statement(raw);
}

StoreOutcome StoreFile::exec(const char* sql, std::string& reason) const {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? StoreOutcome::Ok : fail(rc, reason);
}

StoreOutcome StoreFile::prepare(bool writable, std::string& reason) {
    // Read only until the file is known to be a store: a foreign file is moved aside unchanged.
    if (auto r = checkIntegrity(reason); r != StoreOutcome::Ok) return r;
    // A file we may write that SQLite still calls read-only carries a damaged header.
    if (writable && sqlite3_db_readonly(db_.get(), "main") == 1) {
        reason = "its header marks it as read-only";
        return StoreOutcome::Damaged;
    }
    bool hasTable = false;
    if (auto r = checkSchema(hasTable, reason); r != StoreOutcome::Ok) return r;
    // Read-only use ends here, before anything that changes the file; an empty database loads as a
    // store without values.
    if (!writable) return hasTable ? loadCache(reason) : StoreOutcome::Ok;
    // WAL with a full sync on every commit: a write is on disk when the call returns.
    if (auto r = exec("PRAGMA journal_mode=WAL", reason); r != StoreOutcome::Ok) return r;
    if (auto r = exec("PRAGMA synchronous=FULL", reason); r != StoreOutcome::Ok) return r;
    if (!hasTable) {
        const char* create =
            "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
        if (auto r = exec(create, reason); r != StoreOutcome::Ok) return r;
    }
    if (auto r = loadCache(reason); r != StoreOutcome::Ok) return r;
    int code = SQLITE_OK;
    // Compiled after the table is sure to exist, as SQLite resolves table names while compiling.
    upsert_ = compile("INSERT OR REPLACE INTO progress(key, kind, value) VALUES(?1, ?2, ?3)", code);
    if (code != SQLITE_OK) return fail(code, reason);
    deleteAll_ = compile("DELETE FROM progress", code);
    if (code != SQLITE_OK) return fail(code, reason);
    return StoreOutcome::Ok;
}

StoreOutcome StoreFile::checkIntegrity(std::string& reason) const {
    int code = SQLITE_OK;
    // The check stops at the first problem and answers with a single row, "ok" when there is none.
    // A file that is no database at all already fails here and counts as damaged.
    Statement stmt = compile("PRAGMA quick_check(1)", code);
    if (code != SQLITE_OK) return fail(code, reason);
    code = sqlite3_step(stmt.get());
    if (code != SQLITE_ROW) return fail(code, reason);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    const std::string verdict = text ? text : "";
    if (verdict == "ok") return StoreOutcome::Ok;
    reason = "integrity check failed: " + verdict;
    return StoreOutcome::Damaged;
}

// A store is an empty database or one whose `progress` table has our three columns.
StoreOutcome StoreFile::checkSchema(bool& hasTable, std::string& reason) const {
    int code = SQLITE_OK;
    // For a missing table this query gives no rows rather than an error, so a count of 0 means
    // there is no table.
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
    // Additional columns are tolerated: four columns including ours still give 3, while key and
    // value alone give 2 and are refused.
    if (found == 3) return StoreOutcome::Ok;
    if (hasTable) {
        reason = "its progress table has other columns";
        return StoreOutcome::Damaged;
    }
    return checkNoOtherTables(reason);
}

StoreOutcome StoreFile::checkNoOtherTables(std::string& reason) const {
    int code = SQLITE_OK;
    // sqlite_master lists indexes, views and triggers as well as tables, so any of them marks the
    // file as foreign.
    Statement stmt = compile("SELECT count(*) FROM sqlite_master", code);
    if (code != SQLITE_OK) return fail(code, reason);
    code = sqlite3_step(stmt.get());
    if (code != SQLITE_ROW) return fail(code, reason);
    if (sqlite3_column_int(stmt.get(), 0) == 0) return StoreOutcome::Ok;
    reason = "it holds another program's tables";
    return StoreOutcome::Damaged;
}

// An error midway leaves the rows read so far in the map; attach and loadReadOnly clear them.
StoreOutcome StoreFile::loadCache(std::string& reason) {
    int code = SQLITE_OK;
    Statement stmt = compile("SELECT key, kind, value FROM progress", code);
    if (code != SQLITE_OK) return fail(code, reason);
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) loadRow(stmt.get());
    if (code != SQLITE_DONE) return fail(code, reason);
    return StoreOutcome::Ok;
}

// A row we cannot read stays on disk untouched; reads of its key give the default.
void StoreFile::loadRow(sqlite3_stmt* stmt) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const std::string key(keyText ? keyText : "",
                          keyText ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)) : 0);
    const std::string kind = kindText ? kindText : "";
    std::optional<StoredValue> value = decode(kind, stmt, 2);
    if (!value) {
        log("SavedStore: ignoring saved value " + inQuotes(key) + " of kind " + inQuotes(kind) +
            ": it cannot be read as that kind; reads of it give the default");
        return;
    }
    cache_.insert_or_assign(key, std::move(*value));
}

}  // namespace eng
