/*
 * Reads the remote record from JSON and falls back step by step: a fetched text, then the value
 * kept by the last activated fetch, then the defaults. A held record is replaced only after the
 * new text has been read in full.
 */
#include "analytics/Pivra_RemoteConfig.h"

#include "mediation/PivraLog.h"
#include "platform/sdk/Firebase.h"
#include "platform/serialize/Json.h"

std::string RemoteData::ToJson() const {
    return Rz::Json::Write(*this);
}

std::optional<RemoteData> RemoteData::FromJson(const std::string& text, std::string* error) {
    // Parsed without exceptions and checked first, so broken text, an array or a bare number is
    // refused before any field is read.
    Rz::Json::Value parsed = Rz::Json::Value::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    RemoteData data;
    if (!Rz::Json::Read(text, data, error)) return std::nullopt;
    return data;
}

RemoteData RemoteData::LastFetched() {
    auto kept = Rz::Firebase::RemoteConfig::ActivatedValue("remote_data");
    if (!kept || kept->empty()) return {};
    // An unreadable kept value gives the defaults without a log entry, unlike Replace.
    return FromJson(*kept, nullptr).value_or(RemoteData{});
}

RemoteData& Pivra_RemoteConfig::Data() {
    if (!data) data = RemoteData::LastFetched();
    return *data;
}

void Pivra_RemoteConfig::Replace(const std::string& json) {
    std::string error;
    auto read = RemoteData::FromJson(json, &error);
    if (!read) {
        PivraLog::Error("Remote data could not be read, keeping the current values: " + error);
        return;
    }
    data = *read;
}

int RemoteDataService::TutorialSequence() const {
    if (Pivra_RemoteConfig* holder = Pivra_RemoteConfig::Instance())
        return holder->Data().tutorialSequence;
    return RemoteData::LastFetched().tutorialSequence;
}
