/*
 * Reads the system clock in whole seconds, adds an offset shared by the whole file, and converts
 * instants to and from one fixed 20-character UTC text. Parse accepts only that layout, so text
 * written by Format for a four-digit year reads back as the same instant.
 */
#include "platform/services/WallClock.h"

#include <cstdio>

namespace Rz::WallClock {
namespace {
// Repeated advances add up here until the reset puts it back to zero.
std::chrono::seconds offset{0};

// Digits of text[from, from + count) as a number; -1 when any is not a digit.
int Digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
}  // namespace

TimePoint Now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + offset;
}

std::string Format(TimePoint t) {
    using namespace std::chrono;
    // Rounding down rather than towards zero keeps the time of day positive before 1970: one
    // second before the epoch gives 1969-12-31 and 23:59:59.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{t - day};
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return out;
}

std::optional<TimePoint> Parse(std::string_view text) {
    using namespace std::chrono;
    // The length is tested first, which keeps the fixed positions below within the text.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // The calendar check needs the whole date: 2026-02-30 passes the digit tests but is refused
    // here.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

void AdvanceForTests(std::chrono::seconds by) {
    offset += by;
}
void ResetForTests() {
    offset = std::chrono::seconds{0};
}

}  // namespace Rz::WallClock
