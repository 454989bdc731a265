// Process-wide state of a run goes with the last engine, not with an inner one.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/RunState.h"

namespace {

int g_runValue = 0;
void ResetRunValue() {
    g_runValue = 0;
}

TEST(RunState, TheLastEngineResetsWhatWasRegisteredOnceOnly) {
    Rz::RunState::ResetWithEngine(&ResetRunValue);
    Rz::RunState::ResetWithEngine(&ResetRunValue);  // a second registration changes nothing
    {
        Rz::Engine outer;
        g_runValue = 7;
        {
            Rz::Engine inner;  // a test's fresh engine inside the fixture's
        }
        EXPECT_EQ(g_runValue, 7) << "an inner engine leaves the run's state alone";
    }
    EXPECT_EQ(g_runValue, 0);
}

}  // namespace
