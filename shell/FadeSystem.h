#pragma once
// The persistent scene-change service: every change of scene goes through LoadScene. It owns a
// full-screen black overlay (made from the prefab "Prefabs/Fader") that fades in before a load
// and out after it, in real time so that paused screens fade too, and blocks touches while a
// change is under way. A load that fails fades back in on the scene that is still open.

#include <memory>
#include <string>

#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "project/SingletonPersistent.h"

class FadeSystem : public SingletonPersistent<FadeSystem> {
    RZ_COMPONENT(FadeSystem)

    static constexpr const char* kFaderPrefab = "Prefabs/Fader";

    // Makes the overlay under `parent` (once) and clears the starting black screen.
    void Initialize(Rz::Transform* parent);
    void LoadScene(const std::string& sceneName);
    // For a load the caller started with activation held back.
    void LoadSceneAsync(std::shared_ptr<Rz::AsyncOperation> operation);

    void OnDestroy() override;

    // The overlay's canvas group, and the seconds per fade.
    Rz::GameObject* Overlay() const { return fadeCanvasGroup.Get(); }
    float FadeSpeed() const { return fadeSpeed; }
    const std::string& PendingScene() const { return _sceneName; }

    static void Methods(Rz::MethodTable<FadeSystem>& m) { m("LoadScene", &FadeSystem::LoadScene); }

  private:
    Rz::Routine Fade(float to, bool realtime, int then);
    void StartFade(float to, bool realtime, int then);
    void OnSceneLoaded();
    void OnSceneLoadFailed(const std::string& name);
    void Subscribe();
    void Unsubscribe();
    void Finish(int then);

    Rz::Ref<Rz::GameObject> fadeCanvasGroup;
    std::string _sceneName;
    float fadeSpeed = 1.f;
    std::shared_ptr<Rz::AsyncOperation> op;
    Rz::RoutineHandle fade_;
    int loadedToken_ = 0;
    int failedToken_ = 0;
    bool subscribed_ = false;
};
