#pragma once
// Points the gameplay's table of outside calls (GameplayPorts) at the real game core, level
// controller and engine libraries, and fills the level controller's slots that the gameplay
// serves. Run once by RegisterGameplayComponents().

class GameplayBindings {
  public:
    static void Bind();

  private:
    static void BindCore();
    static void BindLevelSlots();
    static void BindTweensAndAudio();
    static void BindPhysics();
    static void BindVehicles();
    static void BindRenderAndUi();
};
