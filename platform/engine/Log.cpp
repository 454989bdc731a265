/*
 * Turns log text into bounded single lines and hands them to stderr and to registered sinks. The
 * level functions funnel into Write, which runs the text through SafeLine, prints it if the
 * console level allows, and then calls the sinks with the finished line whatever its level. One
 * LogState holds the console level, sinks and secrets, and its mutex guards them. LogCapture
 * builds on this: it registers a sink on construction and searches the lines gathered there.
 */
#include "platform/engine/Log.h"

#include <algorithm>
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
    std::map<std::string, std::string, std::less<>> secrets;  // name -> value
};

// Built on first use, so code that logs during static initialisation finds it ready.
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

void AppendEscaped(std::string& out, unsigned char c) {
    static const char* hex = "0123456789abcdef";
    switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            // High half first, then the low: 0x1b picks hex[1] and hex[11], giving 1b after the x.
            out += hex[c >> 4];
            out += hex[c & 15];
    }
}

// Bytes from 0x80 up don't count, so UTF-8 text passes unescaped; as signed chars they would be
// negative and match.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Cuts at `max` bytes without splitting a UTF-8 sequence.
size_t CutPoint(std::string_view text, size_t max) {
    if (text.size() <= max) return text.size();
    // text[at] is the first byte dropped. While it is a continuation byte the cut steps back: a
    // cut between C3 and A9 moves to before C3.
    size_t at = max;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// Secrets replaced, control characters escaped, the length bounded. Called under the lock.
std::string SafeLine(const LogState& s, std::string_view text) {
    std::string redacted(text);
    // Done before escaping, while a secret still has the bytes it was registered with.
    for (const auto& [name, value] : s.secrets)
        for (size_t at = redacted.find(value); at != std::string::npos;
             at = redacted.find(value, at))
            redacted.replace(at, value.size(), "[" + name + "]");
    std::string out;
    out.reserve(std::min(redacted.size(), Log::kMaxLineBytes) + 16);
    for (char ch : redacted) {
        // Tested before each append, so an escape can overshoot the limit by up to three bytes;
        // resize takes those off. The size reported is that of the redacted text, before escaping.
        if (out.size() >= Log::kMaxLineBytes) {
            out.resize(CutPoint(out, Log::kMaxLineBytes));
            out += "... (cut, " + std::to_string(redacted.size()) + " bytes)";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c))
            AppendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

}  // namespace

namespace Log {

void SetSecret(std::string_view name, std::string_view value) {
    std::lock_guard lock(State().mutex);
    auto& secrets = State().secrets;
    if (value.size() < 4) {
        if (auto it = secrets.find(name); it != secrets.end()) secrets.erase(it);
        return;
    }
    secrets[std::string(name)] = std::string(value);
}

std::string Quote(std::string_view outsideText, size_t maxBytes) {
    // The cut counts what is shown, escapes included, and never splits a UTF-8 sequence.
    std::string body;
    size_t i = 0;
    while (i < outsideText.size()) {
        const auto c = static_cast<unsigned char>(outsideText[i]);
        size_t len = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        len = std::min(len, outsideText.size() - i);
        // A sequence is kept whole only when it is one: a broken one is taken byte by byte, so
        // a control character inside it is escaped too.
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(outsideText[i + k]) & 0xC0) != 0x80) len = 1;
        std::string piece;
        if (c == '"' || c == '\\') {
            piece = {'\\', static_cast<char>(c)};
        } else if (IsControl(c)) {
            AppendEscaped(piece, c);
        } else {
            piece.assign(outsideText.substr(i, len));
        }
        // Whole pieces only, so an escape is not halved: with maxBytes 3, a, b and a line break
        // stop after ab, since 2 + 2 exceeds 3.
        if (body.size() + piece.size() > maxBytes) break;
        body += piece;
        // An escaped piece is longer than the one input byte it stands for, so i moves by 1; a
        // copied piece moves it by its full length.
        i += piece.size() == len ? len : 1;
    }
    std::string out = "\"" + body + "\"";
    if (i < outsideText.size()) out += "... (" + std::to_string(outsideText.size()) + " bytes)";
    return out;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<Sink> sinks;
    std::string safe;
    {
        std::lock_guard lock(s.mutex);
        safe = SafeLine(s, text);
        // A message of level Off would pass the first test even with the console set to Off, hence
        // the second. Printing under the lock keeps lines from mixing.
        if (level >= s.console && level != LogLevel::Off)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(safe.size()),
                         safe.data());
        // Copied so that the sinks run after the lock is released: the mutex is not recursive, and
        // a sink that logs or removes itself would otherwise deadlock.
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    LogLine line{level, std::move(safe)};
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

// Compares exactly, case included; on failure `out` keeps its value.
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
    // The sink holds a pointer to this object, so the destructor must remove it.
    sink_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

// Searches the escaped text, so a line break has to be sought as a backslash and n; an empty
// fragment matches every line.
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

// Passing the last result plus 1 walks through the matches in order.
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
