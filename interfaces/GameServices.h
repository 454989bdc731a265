#pragma once
// The one place where the game's libraries offer services to each other and find them.
//
// A service is an interface of this folder (sound, scene changes and fades, ads, analytics,
// mediation, vehicles, the mode's gameplay, ...). The library that implements it provides it to
// the engine's holder when it installs itself; any other library finds it here by its interface
// type. Each engine has its own holder (an engine module), so a test's new engine starts with no
// service at all.
//
//   // shell/, in its install function:
//   GameServices::Of(engine).Provide<ISoundService>(std::make_shared<SoundService>());
//   // core/, where a sound is wanted:
//   if (auto* sound = FindService<ISoundService>()) sound->PlaySingleSFX(SoundType::Click);
//
// An absent service is a null: the caller skips its call. The first look-up of a missing
// interface logs one warning naming it (its `kServiceName`), later ones are silent.
//
// Every interface here declares `static constexpr const char* kServiceName` and says in its
// header what it promises.
//
// A library that implements services offers them in one function of one shape,
//   void Install<Library>Services(Game::GameServices& services);
// which the app calls for every new engine (app/Registration.cpp), and tests call with their
// own engine, or replace by providing fakes.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Log.h"

namespace Game {

class GameServices final : public Rz::EngineModule {
  public:
    // The holder of `engine`, added on first use.
    static GameServices& Of(Rz::Engine& engine) {
        if (auto* held = engine.FindModule<GameServices>()) return *held;
        return engine.AddModule(std::make_unique<GameServices>());
    }
    // The holder of the current engine, or null when no engine runs.
    static GameServices* Current() {
        auto* engine = Rz::Engine::TryCurrent();
        return engine ? &Of(*engine) : nullptr;
    }

    // Offers `impl` as the service `I`, replacing any earlier one.
    template <class I>
    void Provide(std::shared_ptr<I> impl) {
        services_[std::type_index(typeid(I))] = std::static_pointer_cast<void>(std::move(impl));
    }
    // Offers an object the caller keeps alive (a persistent component, say) until Withdraw.
    template <class I>
    void ProvideUnowned(I& impl) {
        Provide<I>(std::shared_ptr<I>(std::shared_ptr<I>{}, &impl));
    }
    // Takes `I` back, if `impl` is still the one offered (a later provider is left alone).
    template <class I>
    void Withdraw(const I* impl) {
        auto it = services_.find(std::type_index(typeid(I)));
        if (it != services_.end() && (impl == nullptr || it->second.get() == impl))
            services_.erase(it);
    }

    // The service `I`, or null (logged once at warning level).
    template <class I>
    I* Find() {
        auto it = services_.find(std::type_index(typeid(I)));
        if (it != services_.end()) return static_cast<I*>(it->second.get());
        if (warned_.insert(std::type_index(typeid(I))).second)
            Rz::Log::Warning(std::string("Service not available: ") + I::kServiceName);
        return nullptr;
    }
    // Whether `I` is offered now, without a warning.
    template <class I>
    bool Has() const {
        return services_.count(std::type_index(typeid(I))) != 0;
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::unordered_set<std::type_index> warned_;
};

// The shape of a library's install function.
using ServiceInstaller = void (*)(GameServices& services);

// The service `I` of the current engine, or null.
template <class I>
I* FindService() {
    auto* holder = GameServices::Current();
    return holder ? holder->Find<I>() : nullptr;
}

}  // namespace Game
