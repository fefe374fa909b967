/*
 * Passes each log line, on the calling thread, to every registered sink in the order they were
 * added. One mutex guards both the list and the writing, so a slow sink holds up every thread that
 * logs.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
// Worker threads (sound making) log too: lines go out one at a time, whole.
struct Sinks {
    // Recursive, so a sink that logs from its own write re-enters on the same thread instead of
    // deadlocking.
    std::recursive_mutex mutex;
    std::vector<std::shared_ptr<LogSink>> list;
};

Sinks& sinks() {
    // Built on first use, so logging works even from another file's static initialisers.
    static Sinks s;
    return s;
}
}  // namespace

FileLogSink::FileLogSink(const std::string& path) {
    if (path == "-") {
        // owned_ stays false, so the destructor leaves standard output open.
        file_ = stdout;
        return;
    }
    // Append mode keeps what the file already holds. On failure file_ is null and write drops its
    // lines.
    file_ = std::fopen(path.c_str(), "a");
    owned_ = file_ != nullptr;
}

FileLogSink::~FileLogSink() {
    if (owned_) std::fclose(file_);
}

void FileLogSink::write(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void StderrLogSink::write(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

bool CaptureLogSink::contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void Log::write(std::string_view line) {
    Sinks& s = sinks();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (auto& sink : s.list) sink->write(line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    Sinks& s = sinks();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.list.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    Sinks& s = sinks();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Removes every entry of this sink; an unregistered one changes nothing.
    s.list.erase(std::remove(s.list.begin(), s.list.end(), sink), s.list.end());
}

void Log::clearSinks() {
    Sinks& s = sinks();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.list.clear();
}

}  // namespace eng
