#include "shell/FadeSystem.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

void FadeSystem::Initialize(Rz::Transform* parent) {
    parent_ = Rz::Ref<Rz::Transform>(parent);
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    if (!Rz::SceneManager::LoadScene(sceneName))
        Rz::Log::Error("FadeSystem: the scene '" + sceneName + "' could not be loaded");
}
