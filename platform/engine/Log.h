#pragma once
// The engine log: levelled lines to the console and to any number of sinks (tests capture lines).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Rz {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Lines below this level are not printed on the console (sinks still receive every line).
void SetConsoleLevel(LogLevel level);
LogLevel ConsoleLevel();
// Parses "debug", "info", "warning", "error" or "off".
bool ParseLevel(std::string_view text, LogLevel& out);

// Every line is made safe before it is written: a registered secret is replaced by "[name]",
// control characters (line breaks included) are escaped, so no text can forge a line of its
// own, and a line longer than kMaxLineBytes is cut.
constexpr size_t kMaxLineBytes = 16 * 1024;
// Registers (or, with an empty value, forgets) a secret that no line may show. Values shorter
// than 4 characters are not looked for.
void SetSecret(std::string_view name, std::string_view value);
// Text from outside (a server, a file) for a log line: in double quotes, with quotes,
// backslashes and control characters escaped, and cut after `maxBytes` bytes with the
// original length said.
std::string Quote(std::string_view outsideText, size_t maxBytes = 200);

using Sink = std::function<void(const LogLine&)>;
int AddSink(Sink sink);
void RemoveSink(int id);

}  // namespace Log

// Collects every log line written while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Number of lines that contain `fragment` (at `level`, or any level when omitted).
    int Count(std::string_view fragment) const;
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    // Index of the first line containing `fragment` at or after `from`, or -1.
    int Find(std::string_view fragment, int from = 0) const;
    void Clear() { lines_.clear(); }
    std::string Dump() const;

  private:
    int sink_;
    std::vector<LogLine> lines_;
};

}  // namespace Rz
