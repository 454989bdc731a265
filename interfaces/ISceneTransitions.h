#pragma once
// Changes of scene with the full-screen fade (shell/'s FadeSystem). Every change of scene the
// game makes goes through LoadScene: the screen fades to black, the scene loads, and it fades
// back, in real time (so a paused screen fades too), with touches blocked meanwhile. A load asked
// for while one is under way replaces the pending name.

#include <string>

namespace Game {

class ISceneTransitions {
  public:
    static constexpr const char* kServiceName = "ISceneTransitions";

    virtual ~ISceneTransitions() = default;

    // Makes the persistent scene-change object and its fader (once per run) and clears the
    // starting black screen.
    virtual void CreateFader() = 0;
    // Fades out, loads the scene called `sceneName`, fades in.
    virtual void LoadScene(const std::string& sceneName) = 0;
};

}  // namespace Game
