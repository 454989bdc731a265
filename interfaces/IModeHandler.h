#pragma once
// The level controller's per-mode hook: Rampage installs one (RerizorRampageHandler) when its
// level starts; the controller cleans the old one up before it initialises a new one.

class IModeHandler {
  public:
    virtual ~IModeHandler() = default;
    virtual void InitializeMode() = 0;
    virtual void CleanupMode() = 0;
};
