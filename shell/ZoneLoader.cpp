/*
 * Checks the player's distance each frame and requests a load or an unload when a limit is
 * crossed. With the default limits, 55 changes nothing: a loaded zone stays and an unloaded one
 * stays away.
 */
#include "shell/ZoneLoader.h"

#include "platform/engine/Math.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

void ZoneLoader::Start() {
    player = Rz::Ref<Rz::GameObject>(Rz::GameObject::FindWithTag("Player"));
}

void ZoneLoader::Update() {
    Rz::GameObject* p = player.Get();
    if (!p) return;
    const float d = glm::distance(GetTransform().Position(), p->GetTransform().Position());
    if (d < loadDistance && !sceneLoaded) {
        Rz::Log::Info("Load Scene " + sceneName);
        Rz::SceneManager::LoadSceneAsync(sceneName, Rz::LoadSceneMode::Additive);
        // Records the request, not its completion, so later frames don't ask again.
        sceneLoaded = true;
    } else if (d > unloadDistance && sceneLoaded) {
        Rz::Log::Info("UnLoad Scene " + sceneName);
        Rz::SceneManager::UnloadSceneAsync(sceneName);
        sceneLoaded = false;
    }
}
