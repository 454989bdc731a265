#include "platform/engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace Rz {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel console = LogLevel::Info;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.console && level != LogLevel::Off)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                         text.data());
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    LogLine line{level, std::string(text)};
    for (auto& sink : sinks)
        sink(line);
}

void Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().console = level;
}

LogLevel ConsoleLevel() {
    std::lock_guard lock(State().mutex);
    return State().console;
}

bool ParseLevel(std::string_view text, LogLevel& out) {
    for (LogLevel l :
         {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

int AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

}  // namespace Log

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Find(std::string_view fragment, int from) const {
    for (int i = from; i < static_cast<int>(lines_.size()); ++i)
        if (lines_[i].text.find(fragment) != std::string::npos) return i;
    return -1;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (auto& l : lines_) {
        out += LevelName(l.level);
        out += ": ";
        out += l.text;
        out += '\n';
    }
    return out;
}

}  // namespace Rz
