#pragma once
// The game decisions that remote configuration may change without a new build.
//
// Promises: the values are those of the last remote fetch that reached this installation
// (kept from an earlier start until this start's fetch completes), else the built-in defaults.
// Reading never waits for the network.

namespace Game {

class IRemoteData {
  public:
    static constexpr const char* kServiceName = "IRemoteData";
    // The built-in value, also what a build without remote configuration uses.
    static constexpr int kDefaultTutorialSequence = 0;

    virtual ~IRemoteData() = default;

    // Which tutorial a new player gets: 0 the car tutorial, 1 the tornado tutorial.
    virtual int TutorialSequence() const = 0;
};

}  // namespace Game
