#pragma once
// Points the gameplay's table of outside calls (GameplayPorts) at the real game core, level
// controller and engine libraries. Run once by RegisterGameplayComponents().

class GameplayBindings {
  public:
    static void Bind();

  private:
    static void BindCore();
    static void BindTweensAndAudio();
    static void BindPhysics();
    static void BindVehicles();
    static void BindRenderAndUi();
};
