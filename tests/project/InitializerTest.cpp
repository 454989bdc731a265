/*
 * Covers the start-up paths in which no project record is ever received: no project id, a refused
 * connection, values that must not be sent, no mediation and a second initializer. No server runs
 * here, so the tests judge by the number of requests sent, the log and the calls recorded by the
 * fake. Settings must be in place before MakeInitializer, since the attempt works from them once
 * frames run.
 */
#include "tests/project/InitializerTestSupport.h"

namespace {

using ProjectTest::InitializerTest;

TEST_F(InitializerTest, WithoutAProjectIdNothingIsSentAndNothingStarted) {
    LumoSettings::Instance().ProjectID = -1;
    auto& init = MakeInitializer();
    // Long enough for two retries 20 seconds apart, so a single error line shows that this failure
    // is not retried.
    runner.RunSeconds(45);
    EXPECT_EQ(init.requestsSent, 0);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error,
                        "Lumo: Project Id hasn't been assigned. Please sync this project !"),
              1);
    EXPECT_TRUE(mediation.empty());
}

TEST_F(InitializerTest, ARefusedConnectionIsRetriedEveryTwentySecondsOfRealTime) {
    SharedUtils::SetCoreUrl("http://127.0.0.1:9");  // nothing listens on the discard port
    Rz::Time::SetTimeScale(0);  // the waits are in real time: a stopped game clock changes nothing
    auto& init = MakeInitializer();
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("Failed to fetch project data from server: "); }));
    const double failedAt = Rz::Time::RealTime();
    EXPECT_EQ(init.requestsSent, 1);
    ASSERT_EQ(mediation.size(), 1u);
    EXPECT_FALSE(mediation[0].configs);
    EXPECT_FALSE(mediation[0].campaigns);

    // The limit is raised above the default 10 wall seconds because the wait itself is 20 seconds.
    ASSERT_TRUE(RunUntil([&] { return init.requestsSent == 2; }, 30));
    EXPECT_NEAR(init.lastRequestRealTime - failedAt, 20.0, 2 * runner.Step());
    ASSERT_TRUE(RunUntil([&] { return mediation.size() == 2; }));
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Failed to fetch project data from server: "), 2);
    Rz::Time::SetTimeScale(1);
}

TEST_F(InitializerTest, ControlCharactersInASentValueAreRefusedNotSent) {
    SharedUtils::SetCoreUrl("http://127.0.0.1:9");
    // Sent as it is, the \r\n would end the signature's header and start a second one. The value
    // is refused whole, and the log names the reason without quoting the text.
    LumoSettings::Instance().UserSignature = "rz-test-signature\r\nX-Injected: 1";
    auto& init = MakeInitializer();
    runner.RunSeconds(25);
    EXPECT_EQ(init.requestsSent, 0);
    EXPECT_TRUE(log.Contains("Project request not sent: the signature holds a line break"));
    EXPECT_FALSE(log.Contains("X-Injected"));
    EXPECT_EQ(mediation.size(), 1u);

    log.Clear();
    // The signature is made valid again so that the line break in the address is the only reason
    // left to refuse.
    LumoSettings::Instance().UserSignature = "fine-signature-0123456789abcdef0123456";
    SharedUtils::SetCoreUrl("http://127.0.0.1:9/\nGET /other");
    // The coroutine is started directly, since the initializer has already made its own attempt.
    init.StartCoroutine(init.GetProjectData(0));
    runner.RunFrames(2);
    EXPECT_EQ(init.requestsSent, 0);
    EXPECT_TRUE(log.Contains("Project request not sent: the server address"));
}

TEST_F(InitializerTest, WithoutTheMediationLibraryTheAttemptIsLoggedAndSkipped) {
    Game::GameServices::Of(engine).Withdraw<Game::IMediationService>(&fake);
    SharedUtils::SetCoreUrl("http://127.0.0.1:9");
    MakeInitializer();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Failed to fetch project data"); }));
    EXPECT_TRUE(log.Contains("Mediation library not present"));
}

TEST_F(InitializerTest, ASecondInitializerIsRemovedAndSendsNothing) {
    SharedUtils::SetCoreUrl("http://127.0.0.1:9");
    auto& first = MakeInitializer();
    auto& second = MakeInitializer();
    EXPECT_TRUE(second.IsDuplicate());
    // Waits for the whole attempt of the first one, giving the second frames in which it could
    // have sent something.
    ASSERT_TRUE(RunUntil([&] { return first.requestsSent == 1 && !mediation.empty(); }));
    EXPECT_EQ(Rz::FindObjectsOfType<Lumo_Initializer>().size(), 1u);
    EXPECT_EQ(Lumo_Initializer::Instance(), &first);
}

}  // namespace
