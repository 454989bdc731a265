#pragma once
// Points the gameplay's table of outside calls (GameplayPorts) at the real game core, level
// controller and engine libraries: every slot of `ports`. The gameplay's install function binds
// its engine's table.

struct GameplayPorts;

class GameplayBindings {
  public:
    static void Bind(GameplayPorts& ports);

  private:
    static void BindCore(GameplayPorts& p);
    static void BindTweensAndAudio(GameplayPorts& p);
    static void BindPhysics(GameplayPorts& p);
    static void BindVehicles(GameplayPorts& p);
    static void BindRenderAndUi(GameplayPorts& p);
};
