#include "platform/saved_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/page_files.h"
#include "platform/store_file.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr char APP_DIR[] = "throttle-rush";
constexpr char STORE_FILE[] = "progress.db";
// Every SQLite file starts with a header this long; a shorter file was cut.
constexpr std::uintmax_t SQLITE_HEADER_BYTES = 100;
constexpr char JOURNAL_SUFFIXES[][5] = {"-wal", "-shm"};

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

constexpr char LOCK_SUFFIX[] = ".lock";

// Makes one copy of the game the store's only writer: an exclusive lock on a file beside the
// store, held until the store is closed. The system lets go of it when a copy dies, so a
// killed copy never keeps the next one from saving.
class WriterLock {
  public:
    enum class Outcome { Taken, HeldByAnother, Failed };

    static Outcome take(const std::string& storePath, std::unique_ptr<WriterLock>& out,
                        std::string& why) {
        const std::string lockPath = storePath + LOCK_SUFFIX;
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = "its lock file " + inQuotes(lockPath) + " cannot be made (" +
                  std::strerror(errno) + ")";
            return Outcome::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return Outcome::HeldByAnother;
            why = "its lock file " + inQuotes(lockPath) + " cannot be locked (" +
                  std::strerror(error) + ")";
            return Outcome::Failed;
        }
        out.reset(new WriterLock(fd));
        return Outcome::Taken;
    }
    ~WriterLock() { ::close(fd_); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

  private:
    explicit WriterLock(int fd) : fd_(fd) {}
    int fd_;
};

struct StoreState {
    std::unique_ptr<StoreFile> file;
    std::string path;
    std::string notice;
    // Why the file refuses the values waiting for it; empty while it takes every write.
    std::string refusal;
    std::unique_ptr<WriterLock> lock;  // after `file`, so the file closes before it is let go
};

StoreState& state() {
    static StoreState s;
    return s;
}

// The run's own store while a scratch one stands in for it.
std::optional<StoreState>& setAsideState() {
    static std::optional<StoreState> s;
    return s;
}

void addNotice(const std::string& text) {
    std::string& notice = state().notice;
    if (!notice.empty()) notice += " ";
    notice += text;
}

// Calls made before any open() (tests, tools) get a throwaway in-memory store instead of a crash.
StoreFile& store() {
    StoreState& s = state();
    if (!s.file) {
        s.file = std::make_unique<StoreFile>();
        log("SavedStore: no store is open; keeping values in memory only for now");
    }
    return *s.file;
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
    for (const char* suffix : JOURNAL_SUFFIXES) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            log("SavedStore: could not move " + inQuotes(path + suffix) +
                " aside: " + ec.message());
        }
    }
    return target;
}

// Why a store file cannot be kept at path (its folder or the file itself cannot be written),
// or "" when it can. Makes the folder when it is missing.
std::string whyNotWritable(const std::string& path) {
    const fs::path file(path);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return "the folder " + inQuotes(folder.string()) + " cannot be made (" + ec.message() + ")";
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return inQuotes(path) + " is a folder, not a file";
        if (!fs::is_regular_file(status)) return inQuotes(path) + " is not a regular file";
        if (::access(path.c_str(), R_OK | W_OK) != 0)
            return "the file " + inQuotes(path) + " cannot be written (" + std::strerror(errno) +
                   ")";
    }
    // The store's journal files are made next to it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + inQuotes(folder.string()) + " cannot be written (" +
               std::strerror(errno) + ")";
    return "";
}

std::uintmax_t sizeOr(const std::string& path, std::uintmax_t fallback) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? fallback : size;
}

// A file shorter than an SQLite header is a store cut short: SQLite would take it for a new,
// empty store and the player would never hear of the loss. An empty file holds nothing to
// lose: it is what a first start killed before its first write leaves, and is a fresh store.
// A journal with content may still hold the store, so then SQLite decides.
bool isCutShort(const std::string& path, std::string& reason) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = sizeOr(path, SQLITE_HEADER_BYTES);
    if (size == 0 || size >= SQLITE_HEADER_BYTES || sizeOr(path + "-wal", 0) > 0) return false;
    reason = "it is only " + std::to_string(size) + " bytes long";
    return true;
}

// Another copy of the game writes the store: this one plays on the values saved so far.
void keepInMemoryBesideAnotherCopy(const std::string& path) {
    StoreState& s = state();
    s.file = std::make_unique<StoreFile>();
    std::string unread;
    std::error_code ec;
    const bool loaded = fs::is_regular_file(path, ec) && s.file->loadReadOnly(path, unread);
    log("SavedStore: " + inQuotes(path) + " is in use by another copy of the game; this run " +
        "keeps its values in memory" + (loaded ? ", starting from the saved ones" : ""));
    addNotice("Another copy of the game is running; this one will not save.");
}

// The run goes on with its values in memory; the player is told why nothing will be saved.
void keepInMemory(const std::string& path, const std::string& why) {
    StoreState& s = state();
    s.file = std::make_unique<StoreFile>();
    std::error_code ec;
    std::string unread;
    const bool loaded = fs::is_regular_file(path, ec) && s.file->loadReadOnly(path, unread);
    log("SavedStore: cannot save to " + inQuotes(path) + ": " + why +
        "; this run keeps its values in memory" + (loaded ? ", starting from the saved ones" : ""));
    addNotice("Your progress cannot be saved this time: " + why +
              ". You can play on, but nothing from this run will be kept.");
}

constexpr char FULL_DISK[] = "the disk is full";

// After every write: a refusal keeps the run's values in memory, waiting for the file (what
// was saved before stays as it was); the first write the file takes again brings them all.
void noteWrite(bool saved, const std::string& reason) {
    if (saved) persistFiles();
    StoreState& s = state();
    if (!saved && s.refusal != reason) {
        s.refusal = reason;
        log("SavedStore: could not save to " + inQuotes(s.path) + " (" + reason +
            "); this run keeps its values in memory and saves them at the next write the file "
            "takes");
    } else if (saved && !s.refusal.empty() && !s.file->hasPending()) {
        s.refusal.clear();
        log("SavedStore: the values kept while saving was refused are saved to " +
            inQuotes(s.path));
    }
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
    s.notice.clear();
    s.path = path;
    if (const std::string why = whyNotWritable(path); !why.empty()) {
        keepInMemory(path, why);
        return false;
    }
    // Only the store's one writer may judge it: a file another copy is making looks cut short.
    std::string lockProblem;
    switch (WriterLock::take(path, s.lock, lockProblem)) {
        case WriterLock::Outcome::Taken:
            break;
        case WriterLock::Outcome::HeldByAnother:
            keepInMemoryBesideAnotherCopy(path);
            return false;
        case WriterLock::Outcome::Failed:
            keepInMemory(path, lockProblem);
            return false;
    }
    s.file = std::make_unique<StoreFile>();
    std::string reason;
    StoreOutcome outcome =
        isCutShort(path, reason) ? StoreOutcome::Damaged : s.file->attach(path, reason);
    if (outcome == StoreOutcome::Damaged) {
        const std::string moved = moveAside(path);
        if (moved.empty()) {
            keepInMemory(path, "it could not be read (" + reason + ") nor moved aside");
            return false;
        }
        log("SavedStore: " + inQuotes(path) + " is damaged or not a progress store (" + reason +
            "); moved it to " + inQuotes(moved) + " and started a fresh store");
        addNotice(
            "Your saved progress could not be read, so a fresh one was started. The old file "
            "was kept as " +
            moved + ".");
        outcome = s.file->attach(path, reason);
    }
    if (outcome != StoreOutcome::Ok) {
        keepInMemory(path, reason);
        return false;
    }
    // A new store, or a damaged one moved aside, is kept at once.
    persistFiles();
    return true;
}

void SavedStore::openInMemory() {
    close();
    state().file = std::make_unique<StoreFile>();
}

void SavedStore::close() {
    // On leaving, one more try for values a full disk refused.
    retryPending();
    StoreState& s = state();
    s.file.reset();
    s.lock.reset();
    s.path.clear();
    s.notice.clear();
    setAsideState().reset();
}

bool SavedStore::setAside() {
    if (setAsideState()) {
        log("SavedStore: a store is set aside already; the scratch store stays as it is");
        return false;
    }
    setAsideState() = std::move(state());
    state() = StoreState{};
    state().file = std::make_unique<StoreFile>();
    return true;
}

void SavedStore::bringBack() {
    if (!setAsideState()) return;
    state() = std::move(*setAsideState());
    setAsideState().reset();
}

bool SavedStore::isSetAside() {
    return setAsideState().has_value();
}

bool SavedStore::isOpen() {
    const StoreState& s = state();
    return s.file && s.file->onDisk();
}

std::string SavedStore::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    const fs::path base = dataHome && *dataHome == '/' ? fs::path(dataHome)
                                                       : fs::path(homeDir()) / ".local" / "share";
    return (base / APP_DIR / STORE_FILE).string();
}

std::string SavedStore::lastRecoveryNotice() {
    const std::string saving = savingNotice();
    const std::string& opening = state().notice;
    if (saving.empty() || opening.empty()) return opening + saving;
    return opening + " " + saving;
}

std::string SavedStore::savingNotice() {
    const std::string& refusal = state().refusal;
    if (refusal.empty()) return "";
    if (refusal == FULL_DISK)
        return "The disk is full: your progress is kept and saved as soon as there is room.";
    return "Your progress cannot be saved now (" + refusal +
           "): it is kept and saved as soon as the file takes it.";
}

bool SavedStore::retryPending() {
    StoreState& s = state();
    if (!s.file || !s.file->hasPending()) return true;
    std::string reason;
    const bool saved = s.file->flushPending(reason);
    noteWrite(saved, reason);
    return saved;
}

std::int32_t SavedStore::getInt(std::string_view key, std::int32_t def) {
    const StoredValue* v = store().find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float SavedStore::getFloat(std::string_view key, float def) {
    const StoredValue* v = store().find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string SavedStore::getString(std::string_view key, const std::string& def) {
    const StoredValue* v = store().find(key);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? *text : def;
}

namespace {
void writeValue(std::string_view key, StoredValue value) {
    std::string reason;
    noteWrite(store().write(key, std::move(value), reason), reason);
}
}  // namespace

void SavedStore::setInt(std::string_view key, std::int32_t value) {
    writeValue(key, value);
}

void SavedStore::setInts(const std::vector<std::pair<std::string, std::int32_t>>& values) {
    std::vector<std::pair<std::string, StoredValue>> stored(values.begin(), values.end());
    std::string reason;
    noteWrite(store().writeAll(stored, reason), reason);
}

void SavedStore::setFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which reads back as nothing; keep the old value instead.
    if (std::isnan(value)) {
        log("SavedStore: refusing to save a non-number under " + inQuotes(key) +
            "; the old value is kept");
        return;
    }
    writeValue(key, value);
}

void SavedStore::setString(std::string_view key, const std::string& value) {
    writeValue(key, value);
}

bool SavedStore::hasKey(std::string_view key) {
    return store().find(key) != nullptr;
}

void SavedStore::deleteAll() {
    std::string reason;
    noteWrite(store().clear(reason), reason);
}

std::vector<SavedStore::Entry> SavedStore::all() {
    std::vector<Entry> out;
    const StoreFile& s = store();
    out.reserve(s.entries().size());
    for (const auto& [key, value] : s.entries()) {
        out.push_back({key, storedKindName(value), storedValueText(value)});
    }
    return out;
}

}  // namespace eng
