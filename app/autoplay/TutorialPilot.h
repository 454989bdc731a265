#pragma once
// The bot's part in the tutorial scene: it plays whichever tutorial runs as a first-time player
// would (the sticks for the tornado, the pedals, arrows and boost button for the car), then
// opens the reward offer, takes it when a video is ready or declines it, and goes on. Each
// finished tutorial prints one JSON line:
//   {"tutorial":"rerizor"|"car","outcome":"complete","seconds":n,"reward":"claimed"|"declined",
//    "coins":n,"next":"MainMenu"}

#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class TutorialPilot {
  public:
    // Adds the pilot to `engine`; it acts only while a tutorial runs.
    static void Install(Rz::Engine& engine);
    // The pilot's push on the tornado's stick `stick`, while it drives the tornado tutorial.
    static std::optional<Rz::Vec2> StickFor(Rz::GameObject* stick);
    // The JSON lines of the tutorials finished so far, one per line.
    static std::string Lines();
    static int Completed();
};
