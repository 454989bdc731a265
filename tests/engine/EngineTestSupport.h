#pragma once
// A fresh engine per test, with a headless runner at 60 frames a second.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"

namespace Rz::Test {

class EngineTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessRunner runner{engine};
};

// Shared record of callbacks, in the order they happened.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace Rz::Test
