#pragma once
// A stand-in for the tutorial scene until the tutorials are built: it names the tutorial the
// game manager asked for and, when the player finishes it, marks that tutorial as played and
// hands over to the gameplay as the tutorials do (Rampage after the tornado tutorial, Chaser
// after the car tutorial).

#include "core/GameEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class TutorialHandOver : public Rz::Behaviour {
    RZ_COMPONENT(TutorialHandOver)

    using Scenes = VornikInteractive::Lumo::Generic::Scenes;

    Scenes NextScene = Scenes::Prototype;
    Rz::Ref<Rz::GameObject> TitleText;

    template <class V>
    void Fields(V& v) {
        v("NextScene", NextScene);
        v("TitleText", TitleText);
    }
    static void Methods(Rz::MethodTable<TutorialHandOver>& m) {
        m("CompleteTutorial", &TutorialHandOver::CompleteTutorial);
        m("GoToGameplay", &TutorialHandOver::GoToGameplay);
    }

    void Start() override;
    // Marks the tutorial played (and saves), then GoToGameplay.
    void CompleteTutorial();
    void GoToGameplay();

  private:
    bool leaving_ = false;
};
