/*
 * Creates the objects that the rampage and prop tests act on and returns plain pointers to them.
 * Build makes the mode display with its labels, then the objective panel, then the tornado,
 * registers the tornado as the main player and finally shows the display. The rig owns nothing:
 * the objects live in the scene, so its pointers are good only as long as that scene is.
 */
#pragma once
// A small Rampage scene for tests: the mode display (labels, growth bar, objective panel) and
// a tornado whose second child is the visual that grows.

#include "gameplay/ModesManager.h"
#include "gameplay/ObjectiveManager.h"
#include "platform/engine/GameObject.h"

namespace GameplayTest {

struct RampageRig {
    ModesManager* modes = nullptr;
    ObjectiveManager* panel = nullptr;
    Rz::GameObject* tornado = nullptr;
    Rz::GameObject* visual = nullptr;
    Rz::GameObject* trigger = nullptr;  // tagged "Player"

    static RampageRig Build() {
        RampageRig r;
        Rz::GameObject& root = Rz::GameObject::Create("ModesManager");
        r.modes = root.AddComponent<ModesManager>();
        auto label = [&](const char* name) {
            Rz::GameObject& l = Rz::GameObject::Create(name);
            l.GetTransform().SetParent(&root.GetTransform());
            return Rz::Ref<Rz::GameObject>(&l);
        };
        r.modes->CarsTxt = label("CarsTxt");
        r.modes->WindMillsTxt = label("WindMillsTxt");
        r.modes->HutsTxt = label("HutsTxt");
        r.modes->FenceTxt = label("FenceTxt");
        r.modes->growthImage = label("growthImage");
        r.modes->growthTxt = label("growthTxt");
        r.modes->RampageUIGameObject = label("RampageUI");

        Rz::GameObject& slider = Rz::GameObject::Create("ObjectivePanel");
        Rz::GameObject& group = Rz::GameObject::Create("Group");
        group.GetTransform().SetParent(&slider.GetTransform());
        Rz::GameObject& text = Rz::GameObject::Create("ObjectiveText");
        text.GetTransform().SetParent(&group.GetTransform());
        r.panel = slider.AddComponent<ObjectiveManager>();
        r.panel->objectiveText = &text;
        for (const char* n : {"Fences", "Huts", "Cars", "Windmills"}) {
            Objective o;
            o.objectiveName = n;
            r.panel->objectives.push_back(o);
        }
        r.modes->Objectives = r.panel;

        Rz::GameObject& tornado = Rz::GameObject::Create("Rerizor");
        // Parented before the visual, which must end up at child index 1; swapped, the lines would
        // be the part that grows.
        Rz::GameObject& lines = Rz::GameObject::Create("SpeedLines");
        lines.SetTag("SpeedLines");
        lines.GetTransform().SetParent(&tornado.GetTransform());
        Rz::GameObject& visual = Rz::GameObject::Create("Visual");
        visual.GetTransform().SetParent(&tornado.GetTransform());
        Rz::GameObject& trigger = Rz::GameObject::Create("PlayerTrigger");
        trigger.SetTag("Player");
        // Under the visual, so that the trigger moves and scales with it.
        trigger.GetTransform().SetParent(&visual.GetTransform());
        r.tornado = &tornado;
        r.visual = &visual;
        r.trigger = &trigger;
        // The port is called long after Build has returned, so it holds its own reference by value
        // and nothing of the local rig.
        GameplayPorts::Get().MainPlayer = [t = Rz::Ref<Rz::GameObject>(&tornado)] {
            return t.Get();
        };
        // Last, once the labels, the panel and the player port are in place.
        r.modes->ShowRerizorRampageUI();
        return r;
    }
};

}  // namespace GameplayTest
