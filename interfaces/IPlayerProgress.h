#pragma once
// The player's progress as other libraries need to know it without reading the save record
// (core/): the mediation holds medium rectangles and interstitials back until the first mode
// has been played. Before the save record is loaded every flag reads false.

namespace Game {

class IPlayerProgress {
  public:
    static constexpr const char* kServiceName = "IPlayerProgress";

    virtual ~IPlayerProgress() = default;

    // Whether the player has finished a game mode once.
    virtual bool FirstModePlayed() const = 0;
};

}  // namespace Game
