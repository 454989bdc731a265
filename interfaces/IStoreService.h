#pragma once
// The store screen (the menus' store manager): opened from a level or a menu. A scene without
// the store offers no service and the button does nothing.

namespace Game {

class IStoreService {
  public:
    static constexpr const char* kServiceName = "IStoreService";

    virtual ~IStoreService() = default;

    // Opens the store; `fromGameplay` when a level asked (the level stays paused under it).
    virtual void OpenStore(bool fromGameplay) = 0;
};

}  // namespace Game
