#pragma once
// The controller of the first scene. It loads the save record (through the game manager's
// start-up protocol), applies the saved volumes, tops up the save record's player and mode
// lists, and hands over through the loading screen: to the tutorial on a first run, otherwise
// to the main menu (or to the screen a start override asks for).

#include <memory>

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

class Lumo_SplashScreen : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_SplashScreen)

    using Scenes = VornikInteractive::Lumo::Generic::Scenes;

    Scenes NextScene = Scenes::MainMenu;
    std::shared_ptr<Rz::AsyncOperation> _asyncOperation;

    template <class V>
    void Fields(V& v) {
        v("NextScene", NextScene);
    }
    static void Methods(Rz::MethodTable<Lumo_SplashScreen>& m);

    void Start() override;
    void OnDestroy() override;
    // Stops every timed routine of the splash.
    void OverrideSceneLoad();

    // Whether the tutorial of `tutorialSequence` counts as played for the save record.
    static bool IsTutorialPlayed(int tutorialSequence);
    // The remote configuration's tutorialSequence, or its default when there is none.
    static int TutorialSequence();

    // The alternative start (no code of the game starts it; the splash animation may).
    Rz::Routine StartGame(float time);
    Rz::Routine LoadNextScene();
    Rz::Routine LoadScene();

  private:
    void InitializeController();
    void HandOver();
    int initToken_ = 0;
    bool subscribed_ = false;
};
