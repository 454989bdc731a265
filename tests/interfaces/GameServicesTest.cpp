/*
 * Tests the registry that holds an engine's services and finds them by interface type. Providers
 * enter either as shared pointers or as unowned references to objects on the test's stack, and
 * lookups go through the registry or the free function, which reaches the live engine's registry
 * without being given it.
 */
#include "interfaces/GameServices.h"

#include <gtest/gtest.h>

namespace {

struct IGreeter {
    static constexpr const char* kServiceName = "IGreeter";
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
};

struct Greeter : IGreeter {
    int value = 0;
    explicit Greeter(int v) : value(v) {}
    int Greet() override { return value; }
};

TEST(GameServices, AbsentServiceIsNullAndWarnsOnce) {
    Rz::Engine engine;
    Rz::LogCapture log;
    EXPECT_EQ(Game::FindService<IGreeter>(), nullptr);
    EXPECT_EQ(Game::FindService<IGreeter>(), nullptr);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Service not available: IGreeter"), 1);
}

TEST(GameServices, EachEngineStartsEmpty) {
    {
        Rz::Engine first;
        Game::GameServices::Of(first).Provide<IGreeter>(std::make_shared<Greeter>(1));
        ASSERT_NE(Game::FindService<IGreeter>(), nullptr);
    }
    // The first engine ended with the block above, so a service found here would have outlived its
    // engine.
    Rz::Engine second;
    EXPECT_FALSE(Game::GameServices::Of(second).Has<IGreeter>());
}

TEST(GameServices, WithdrawLeavesALaterProviderAlone) {
    Rz::Engine engine;
    auto& services = Game::GameServices::Of(engine);
    Greeter first(1), second(2);
    services.ProvideUnowned<IGreeter>(first);
    services.ProvideUnowned<IGreeter>(second);
    // Withdrawing names an instance: the first greeter has already been replaced, so removing it
    // must leave the second, recognised by its 2.
    services.Withdraw<IGreeter>(&first);
    ASSERT_NE(services.Find<IGreeter>(), nullptr);
    EXPECT_EQ(services.Find<IGreeter>()->Greet(), 2);
    services.Withdraw<IGreeter>(&second);
    EXPECT_FALSE(services.Has<IGreeter>());
}

}  // namespace
