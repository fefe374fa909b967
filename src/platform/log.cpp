#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {
std::vector<std::shared_ptr<LogSink>>& sinks() {
    static std::vector<std::shared_ptr<LogSink>> list;
    return list;
}
}  // namespace

FileLogSink::FileLogSink(const std::string& path) {
    if (path == "-") {
        file_ = stdout;
        return;
    }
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
    for (auto& s : sinks()) s->write(line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    sinks().push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    auto& list = sinks();
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void Log::clearSinks() {
    sinks().clear();
}

}  // namespace eng
