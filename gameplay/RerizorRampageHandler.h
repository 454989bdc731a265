#pragma once
// The level controller's hook for Vazerar Udadiva mode: shows and hides the Rampage display.

#include <string>

class RerizorRampageHandler {
  public:
    virtual ~RerizorRampageHandler() = default;
    virtual void InitializeMode();
    virtual void CleanupMode();
    std::string Name() const { return "RerizorRampageHandler"; }
};
