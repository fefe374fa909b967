#pragma once
// The engine log: every diagnostic line of the game passes through here verbatim.
// Sinks are added by the app (file, standard error/output) and by tests (capture).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

// Appends lines to a file (or standard output for "-"), flushing each so a crash keeps them.
class FileLogSink : public LogSink {
  public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool ok() const { return file_ != nullptr; }
    void write(std::string_view line) override;

  private:
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

class StderrLogSink : public LogSink {
  public:
    void write(std::string_view line) override;
};

// Keeps every line in memory; tests read `lines`.
class CaptureLogSink : public LogSink {
  public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    bool contains(std::string_view text) const;
    std::vector<std::string> lines;
};

class Log {
  public:
    static void write(std::string_view line);
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
};

// Shorthand used throughout the game: one line to the engine log.
inline void log(std::string_view line) {
    Log::write(line);
}

// Attaches a capture sink for the lifetime of the object (tests).
class ScopedLogCapture {
  public:
    ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) { Log::addSink(sink_); }
    ~ScopedLogCapture() { Log::removeSink(sink_); }
    const std::vector<std::string>& lines() const { return sink_->lines; }
    bool contains(std::string_view text) const { return sink_->contains(text); }
    void clear() { sink_->lines.clear(); }

  private:
    std::shared_ptr<CaptureLogSink> sink_;
};

}  // namespace eng
