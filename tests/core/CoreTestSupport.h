#pragma once
// A fresh engine, data folder and game state per test. The manager, the save record, the
// settings and the shared project state are process-wide; the engine's teardown empties them
// (platform/engine/RunState.h), so each test starts from none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Resources.h"
#include "platform/services/BackgroundFileWriter.h"
#include "platform/services/DataFolder.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"

namespace CoreTest {

inline std::string MakeTempFolder(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

class GameTest : public ::testing::Test {
  protected:
    GameTest() {
        folder = MakeTempFolder("rz-core");
        Rz::DataFolder::SetPath(folder);
        Rz::Resources::SetRoot(std::string(RERIZOR_ASSETS_DIR) + "/Resources");
    }
    ~GameTest() override {
        // A save still on the background writer lands before its folder goes (and its outcome
        // is logged here, not in the next test).
        Rz::BackgroundFileWriter::WaitIdle();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string folder;
    Rz::LogCapture log;
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
};

}  // namespace CoreTest
