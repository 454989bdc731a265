#pragma once
// The remote configuration's held record, as the game reads it. The splash screen asks it
// which tutorial a new player gets; an absent service means the record's defaults.

namespace Game {

class IRemoteConfig {
  public:
    static constexpr const char* kServiceName = "remote configuration";
    // The record's value when no remote configuration is there.
    static constexpr int kDefaultTutorialSequence = 0;

    virtual ~IRemoteConfig() = default;
    // 0: the car tutorial first; 1: the tornado tutorial first; other values as sent.
    virtual int TutorialSequence() const = 0;
};

}  // namespace Game
