#pragma once
// Engine log. Every line goes to stderr, to the log file when one is set, and to
// every registered sink in order. Texts are kept exactly as given: tests search
// for them verbatim.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines also go to this file (appended); an empty path stops file output.
    static void SetLogFile(const std::string& path);
    // Stderr output can be silenced (headless runs print the log themselves).
    static void SetStderrEnabled(bool enabled);
};

// Collects every log line written while it lives. Thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    std::vector<std::string> texts() const;
    bool contains(std::string_view needle) const;   // any line containing needle
    bool containsExact(std::string_view line) const;
    size_t count(std::string_view needle) const;
    // True when the needles appear in this order (each in a later line than the last).
    bool inOrder(const std::vector<std::string>& needles) const;
    void clear();

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace nf
