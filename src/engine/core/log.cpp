/*
 * Sends each log line to stderr, to an optional file and to the registered sinks, which share one
 * state object guarded by one mutex. Write does the stderr and file output under that lock, then
 * calls copies of the sinks once it is released. LogCapture is itself such a sink: it registers on
 * construction, unregisters on destruction, and guards its collected entries with a mutex of its
 * own.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <fstream>
#include <memory>

namespace nf {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Sink>> sinks;
    int nextId = 1;
    std::unique_ptr<std::ofstream> file;
    bool toStderr = true;
};

LogState& state() {
    // Built on first call, so logging from another translation unit's static initialiser finds a
    // constructed state.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    // Sinks are copied under the lock and called outside it: the mutex is not recursive, so a sink
    // that logs, adds or removes a sink would otherwise deadlock.
    std::vector<Sink> sinks;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            std::fprintf(stderr, "%s%s\n", prefix(level), entry.text.c_str());
        }
        if (s.file) {
            *s.file << prefix(level) << entry.text << '\n';
            // Flushed per line so that the text has left the stream's buffer if the process dies
            // soon after.
            s.file->flush();
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(entry);
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

int Debug::AddSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Debug::SetLogFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves file output off. The warning below
    // bypasses Write, which would lock the mutex already held here.
    s.file.reset();
    if (!path.empty()) {
        s.file = std::make_unique<std::ofstream>(path, std::ios::app);
        if (!*s.file) {
            s.file.reset();
            std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
        }
    }
}

void Debug::SetStderrEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

LogCapture::LogCapture() {
    id_ = Debug::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() { Debug::RemoveSink(id_); }

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (auto& e : entries_) out.push_back(e.text);
    return out;
}

// Takes no lock itself, because count does. An empty needle matches any line, so this then tells
// whether anything was captured.
bool LogCapture::contains(std::string_view needle) const { return count(needle) > 0; }

bool LogCapture::containsExact(std::string_view line) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.text == line) return true;
    return false;
}

size_t LogCapture::count(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : entries_)
        if (e.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool LogCapture::inOrder(const std::vector<std::string>& needles) const {
    std::lock_guard lock(mutex_);
    // The position only moves forward, past each match. With lines "a b", "c" and needles "a",
    // "b", the first match moves it to 1, "b" is not in "c", and the result is false. An empty
    // needle list gives true.
    size_t at = 0;
    for (auto& needle : needles) {
        bool found = false;
        for (; at < entries_.size(); ++at) {
            if (entries_[at].text.find(needle) != std::string::npos) {
                found = true;
                ++at;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace nf
