#pragma once
// The off-screen indicators: arrows at the screen's edge pointing at marked objects that are
// out of view. The renderer of the indicators follows one camera; the level gives it the main
// camera when the gameplay scene starts.

namespace Rz {
class GameObject;
}

namespace Game {

class IIndicatorService {
  public:
    static constexpr const char* kServiceName = "IIndicatorService";

    virtual ~IIndicatorService() = default;

    // Gives the indicator renderer on `uiRenderer` the scene's main camera.
    virtual void AssignIndicatorCamera(Rz::GameObject& uiRenderer) = 0;
};

}  // namespace Game
