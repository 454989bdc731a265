/*
 * Writes and reads analytics events as JSON lines, opening the file anew on each call so that no
 * stream is kept between events.
 */
#include "platform/sdk/AnalyticsSink.h"

#include <fstream>
#include <set>

#include "platform/engine/Log.h"
#include "platform/services/DataFolder.h"

namespace Rz::AnalyticsSink {

void Append(std::string_view fileName, const Json::Value& event) {
    const std::string path = DataFolder::Join(fileName);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << event.dump() << '\n';
    // The stream tests false after a failed open as well as a failed write, so both reach the
    // warning.
    if (out) return;
    static std::set<std::string> warned;
    if (warned.insert(path).second) Log::Error("Analytics: cannot write events to " + path);
}

std::vector<Json::Value> Read(std::string_view fileName) {
    std::vector<Json::Value> events;
    std::ifstream in(DataFolder::Join(fileName), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a bad line yields a discarded value instead of throwing.
        Json::Value value = Json::Value::parse(line, nullptr, false);
        if (!value.is_discarded()) events.push_back(std::move(value));
    }
    return events;
}

}  // namespace Rz::AnalyticsSink
