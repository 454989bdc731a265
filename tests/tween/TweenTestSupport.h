#pragma once
// An engine with the tween module at 60 frames a second.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/tween/TweenModule.h"

namespace Rz::Test {

class TweenTest : public ::testing::Test {
  protected:
    Engine engine;
    HeadlessRunner runner{engine};
    TweenModule& tweens = engine.AddModule(std::make_unique<TweenModule>());
};

}  // namespace Rz::Test
