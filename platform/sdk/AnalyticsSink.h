#pragma once
// Where the analytics stand-ins put what the real services would receive: one JSON object per
// line, appended to one file per service in the data folder, so a run's events can be read
// with `jq` (and by the tests) in the order they were sent.

#include <string>
#include <string_view>
#include <vector>

#include "platform/serialize/Json.h"

namespace Rz::AnalyticsSink {

// Appends `event` as one line to `fileName` in the data folder. A file that cannot be written
// is logged once per run and the event is dropped; the game goes on.
void Append(std::string_view fileName, const Json::Value& event);
// Every event in `fileName` of the data folder, in order; lines that are not JSON are skipped.
std::vector<Json::Value> Read(std::string_view fileName);

}  // namespace Rz::AnalyticsSink
