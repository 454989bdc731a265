#pragma once
// The game's remote-configuration record and its holder. The record travels as the JSON text
// of the remote parameter "remote_data"; the analytics adapter replaces the held record when
// its fetch activates a non-empty value. The holder starts from the value the last fetch kept
// on this installation, so a changed value takes effect from the next start even where it is
// read before this start's fetch completes (the splash screen).

#include <optional>
#include <string>

#include "interfaces/IRemoteData.h"
#include "platform/engine/TypeInfo.h"
#include "project/Singleton.h"

struct RemoteData {
    int tutorialSequence = 0;  // 0 the car tutorial, 1 the tornado tutorial

    template <class V>
    void Fields(V& v) {
        v("tutorialSequence", tutorialSequence);
    }
    std::string ToJson() const;
    // The record of `text`; nothing when it is not a JSON object (missing keys keep defaults).
    static std::optional<RemoteData> FromJson(const std::string& text, std::string* error);
    // The record the last activated fetch kept on this installation, else the defaults.
    static RemoteData LastFetched();
};

class Pivra_RemoteConfig : public Singleton<Pivra_RemoteConfig> {
    RZ_COMPONENT(Pivra_RemoteConfig)
  public:
    // The held record, made on first access from the last fetched value.
    RemoteData& Data();
    // Replaces the held record with the JSON text of a fetched value; a text that cannot be
    // read keeps the record and logs an error.
    void Replace(const std::string& json);

  private:
    std::optional<RemoteData> data;
};

// IRemoteData over the holder of the open scenes, or over the kept value when none is loaded.
class RemoteDataService final : public Game::IRemoteData {
  public:
    int TutorialSequence() const override;
};
