#pragma once
// The level controller's hook for Vazerar Udadiva mode: shows and hides the Rampage display.

#include <string>

#include "interfaces/IModeHandler.h"

class RerizorRampageHandler : public IModeHandler {
  public:
    void InitializeMode() override;
    void CleanupMode() override;
    std::string Name() const { return "RerizorRampageHandler"; }
};
