#pragma once
// The chaser scenes' mode handlers. RerizorChaserHandler keeps the Rampage display hidden when
// it is installed and when it is removed; StormChaserHandler only announces itself.

#include "interfaces/IModeHandler.h"

class RerizorChaserHandler : public IModeHandler {
  public:
    void InitializeMode() override;
    void CleanupMode() override;
};

class StormChaserHandler : public IModeHandler {
  public:
    void InitializeMode() override;
    void CleanupMode() override {}
};
