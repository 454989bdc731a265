#pragma once
// The controller of the scene "LoadingScreen": it loads the scene named by the game manager's
// NextSceneToLoad in the background while a bar (or a spinning icon) shows progress, and lets it
// become active once both the bar and the real load have passed 90 %. A load that fails takes
// the player to the main menu instead (one error line names the scene).

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

class Lumo_LoadingScreen : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_LoadingScreen)

    enum class LoadingTypes : int32_t { Bar = 0, Icon = 1 };

    float DelayTime = 3.f;
    LoadingTypes LoadingType = LoadingTypes::Bar;
    Rz::Ref<Rz::GameObject> LoadingBar;
    Rz::Ref<Rz::GameObject> LoadingIcon;
    Rz::Ref<Rz::GameObject> LoadingBarFill;
    Rz::Ref<Rz::GameObject> BarPercentage;
    // Degrees a second the icon turns.
    float IconSpeed = 240.f;
    std::shared_ptr<Rz::AsyncOperation> Async;
    bool LevelLoadComplete = false;
    float duration = 1.f;
    float elapsed = 0.f;

    template <class V>
    void Fields(V& v) {
        v("DelayTime", DelayTime);
        v("LoadingType", LoadingType);
        v("LoadingBar", LoadingBar);
        v("LoadingIcon", LoadingIcon);
        v("LoadingBarFill", LoadingBarFill);
        v("BarPercentage", BarPercentage);
        v("IconSpeed", IconSpeed);
        v("duration", duration);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Rz::Routine LoadAsyncScene();
    Rz::Routine ActivateScene();
    // fill x 100 rounded to the nearest whole number (halves to the even one), then "%".
    static std::string PercentageText(float fill);
    float Fill() const;

  private:
    void SetFill(float fill);
    void OnLoadFailed(const std::string& name);
    std::string loading_;
    int failedToken_ = 0;
    bool subscribed_ = false;
};
