#pragma once
// Remote configuration: when the mediation settings ask for it, the mediation object carries
// the remote-configuration holder of the analytics library, which fetches the values once the
// mediation is initialised. Without the service the mediation starts without remote values.

namespace Rz {
class GameObject;
}

namespace Game {

class IRemoteConfigService {
  public:
    static constexpr const char* kServiceName = "IRemoteConfigService";

    virtual ~IRemoteConfigService() = default;

    // Adds the holder to the persistent mediation object.
    virtual void AttachTo(Rz::GameObject& mediationObject) = 0;
};

}  // namespace Game
