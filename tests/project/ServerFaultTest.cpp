// The project request against a faulty server on loopback: whatever the server does, the game
// does not crash, retries 20 seconds later when the answer is unusable, starts the mediation
// after every attempt, hooks the app-open events once, and no log line shows the signature,
// grows without bound or forges a line of its own.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Http.h"
#include "tests/project/FaultyServer.h"
#include "tests/project/InitializerTestSupport.h"

namespace {

// The recovery step needs the AdConfigs entry here, because it expects configs to reach the
// mediation on the second attempt. The slow case sends this same record, so there only the delay
// can make the attempt fail.
constexpr const char* kGoodRecord =
    R"({"ProjectConfig": {"IsShowAdsEnabled": true, "IsLogsEnabled": true},
        "AdPlacements": [{"IsEnabled": true, "PlacementName": "Banner"}],
        "AdConfigs": [{"Platform": "Google", "ConfigData": {"AdTimer": 5}}],
        "CampaignsData": [{"ProjectId": 1}]})";

using ProjectTest::FaultyServer;

class ServerFaultTest : public ProjectTest::InitializerTest {
  protected:
    // Runs after the server member is constructed, so its base URL is already known.
    ServerFaultTest() { SharedUtils::SetCoreUrl(server.BaseURL()); }

    // Every line written so far is fit to be read: no secret, bounded, one line each.
    void ExpectCleanLog(const std::string& signature) {
        // EXPECT rather than ASSERT lets one pass report all bad lines. An oversized line is
        // printed only up to 200 characters, so the failure message stays readable.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find(signature), std::string::npos) << line.text;
            EXPECT_LT(line.text.size(), 2048u) << line.text.substr(0, 200);
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        }
    }

    FaultyServer server;
};

// Each case breaks the server in one way, waits for the mediation to start without configs, then
// repairs the server and waits for the second start. Engine, initializer and captured state are
// renewed per case, so a count such as one pair of handlers covers exactly one failed and one good
// attempt.
TEST_F(ServerFaultTest, EveryFaultIsLoggedRetriedAndLeavesNoSecret) {
    const std::string sig = LumoSettings::GetSignature();
    // The brackets balance, so the text is well formed and only its depth of 100000 can get it
    // rejected.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::function<void(FaultyServer&)> setUp;
        const char* errorText;  // in the "Failed to fetch" line
    };
    const std::vector<Case> cases = {
        {"refused", [](FaultyServer&) { SharedUtils::SetCoreUrl("http://127.0.0.1:1"); },
         "Cannot connect to destination host"},
        {"404", [](FaultyServer& s) { s.Answer(FaultyServer::Response(404, "Not Found", "")); },
         "404 Not Found"},
        {"500 echoing the signature",
         [&](FaultyServer& s) {
             // The secret travels in the status text, which ends up in the error message. The
             // expected text has the placeholder in its place.
             s.Answer(FaultyServer::Response(500, "bad signature " + sig, "{}"));
         },
         "500 bad signature [signature]"},
        {"reason phrase with a forged line",
         [](FaultyServer& s) {
             // A lone carriage return could make the rest look like a separate log line on a
             // terminal.
             s.Answer(FaultyServer::Response(503, "x\r[error] Lumo: forged", ""));
         },
         "Failed to receive data"},
        {"garbage", [](FaultyServer& s) { s.Answer(FaultyServer::Response(200, "OK", "<html>")); },
         "the answer is not a project record"},
        {"huge body",
         [](FaultyServer& s) {
             // 9u << 20 is 9437184 bytes of blanks, so size is the complaint before any parsing
             // matters.
             s.Answer(FaultyServer::Response(200, "OK", std::string(9u << 20, ' ')));
         },
         "Body too large"},
        {"cut body",
         [](FaultyServer& s) {
             // The header promises 5000 bytes but only 19 follow, so the body can't be completed.
             s.Answer("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n{\"ProjectConfig\": {");
         },
         "Failed to receive data"},
        {"redirect loop",
         [](FaultyServer& s) {
             // The target is on the same server, which answers with the redirect again, so only a
             // limit on redirects ends the chain.
             s.Answer(FaultyServer::Response(302, "Found", "", "Location: /lumo/project\r\n"));
         },
         "Redirect limit reached"},
        {"slow past the timeout",
         [](FaultyServer& s) { s.Answer(FaultyServer::Response(200, "OK", kGoodRecord), 2500); },
         "Request timeout"},
        {"overflowing number",
         [](FaultyServer& s) {
             // 1e400 is beyond even a double, whose largest value is about 1.8e308. That spoils
             // the whole record although the key is unknown, unlike 1e39 in the next test, which
             // costs only one field.
             s.Answer(
                 FaultyServer::Response(200, "OK", R"({"ProjectConfig": {}, "Unknown": 1e400})"));
         },
         "number overflow"},
        {"deep nesting",
         [&](FaultyServer& s) {
             s.Answer(
                 FaultyServer::Response(200, "OK", R"({"ProjectConfig": {}, "X": )" + deep + "}"));
         },
         "nesting deeper than"},
        {"wrong type of the whole record",
         [](FaultyServer& s) { s.Answer(FaultyServer::Response(200, "OK", R"([{"a": 1}])")); },
         "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rz::Engine fresh;
        Rz::HeadlessRunner run(fresh);
        // The fixture keeps ownership of the fake. A new engine has its own services, so the fake
        // must be registered again for each case.
        Game::GameServices::Of(fresh).ProvideUnowned<Game::IMediationService>(fake);
        // Must come before setUp: the refused case replaces this address with a port nobody
        // listens on, and the case after it needs the server's address back.
        SharedUtils::SetCoreUrl(server.BaseURL());
        c.setUp(server);
        mediation.clear();
        log.Clear();
        fake.appOpenFailed.clear();
        fake.appOpenClosed.clear();
        auto& init = *Rz::GameObject::Create("Init").AddComponent<Lumo_Initializer>();
        // One second is shorter than the 2500 ms delay of the slow case, which is what makes that
        // case time out.
        init.requestOptions.totalTimeoutSeconds = 1;
        // Alternates between letting requests progress and running one frame, because the
        // component acts on a finished request only while frames run. The cap of 20000 rounds
        // turns a start that never comes into a failed assertion instead of a hang.
        auto until = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 20000 && !done(); ++i) {
                Rz::Http::WaitAllForTests(0.01);
                run.RunFrames(1);
            }
            return done();
        };
        // The mediation call marks the end of the attempt, so the error line must already be in
        // the log here.
        ASSERT_TRUE(until([&] { return mediation.size() == 1; }));
        const int line = log.Find("Lumo: Failed to fetch project data from server: ");
        ASSERT_GE(line, 0) << log.Dump().substr(0, 2000);
        EXPECT_NE(log.Lines()[line].text.find(c.errorText), std::string::npos)
            << log.Lines()[line].text;
        EXPECT_FALSE(mediation[0].configs);

        // The server recovers; the retry 20 s later succeeds and feeds the mediation again.
        SharedUtils::SetCoreUrl(server.BaseURL());
        server.Answer(FaultyServer::Response(200, "OK", kGoodRecord));
        // The short timeout was only for the fault; the good answer gets ample time.
        init.requestOptions.totalTimeoutSeconds = 30;
        // Taken just after the failed attempt ended, so the difference below measures the retry
        // delay. The 1.5 s tolerance covers the frames in between.
        const double failedAt = Rz::Time::RealTime();
        ASSERT_TRUE(until([&] { return mediation.size() == 2; }));
        EXPECT_NEAR(init.lastRequestRealTime - failedAt, 20.0, 1.5);
        EXPECT_TRUE(mediation[1].configs);
        // One pair of app-open handlers, however many attempts there were.
        EXPECT_EQ(fake.appOpenFailed.size(), 1u);
        EXPECT_EQ(fake.appOpenClosed.size(), 1u);
        // The second pattern holds a backslash and the letter r, not a real carriage return. Equal
        // counts mean the forged text appears only in escaped form; in the other cases both are 0.
        EXPECT_EQ(log.Count("forged"), log.Count("\\r[error] Lumo: forged"));
        ExpectCleanLog(sig);
        Rz::Destroy(init.GetGameObject());
        run.RunFrames(1);
    }
}

// Numbers and types that do not fit their field keep its default with one warning naming it;
// the rest of the record is used and nothing is retried.
TEST_F(ServerFaultTest, AFieldThatDoesNotFitKeepsItsDefaultAndTheRestIsUsed) {
    // Each bad value misses its field differently: text for a switch, 3e9 above the int limit of
    // 2147483647, an object for a name, 1e39 above the float limit of about 3.4e38, and 2^64 - 1
    // for an id. MRECPosition is exactly the int limit and must survive.
    server.Answer(FaultyServer::Response(200, "OK", R"({
        "ProjectConfig": {"IsShowAdsEnabled": "yes", "IsLogsEnabled": true,
                          "CampaignTypeToRunInProject": 3e9},
        "AdPlacements": [{"IsEnabled": true, "PlacementName": {}}],
        "AdConfigs": [{"Platform": "Google", "ConfigData": {"AdTimer": 1e39,
                       "MRECPosition": 2147483647, "NetworkPriority": "[\"ADMOB\"\n]"}}],
        "CampaignsData": [{"ProjectId": 18446744073709551615, "ProjectName": "Other"}]})"));
    auto& init = MakeInitializer();
    ASSERT_TRUE(RunUntil([&] { return mediation.size() == 1; }));
    EXPECT_FALSE(log.Contains("Failed to fetch"));
    for (const char* key :
         {"ProjectConfig.IsShowAdsEnabled", "ProjectConfig.CampaignTypeToRunInProject",
          "AdPlacements[0].PlacementName", "AdConfigs[0].ConfigData.AdTimer",
          "CampaignsData[0].ProjectId"})
        EXPECT_EQ(log.Count(Rz::LogLevel::Warning, std::string("Lumo: Project record: ") + key), 1)
            << key << "\n"
            << log.Dump();
    ASSERT_TRUE(init.project.ProjectConfig);
    EXPECT_TRUE(init.project.ProjectConfig->IsLogsEnabled);
    // The text "yes" must not count as true; the switch stays off.
    EXPECT_FALSE(LumoSettings::Instance().EnableAdvertisements);
    ASSERT_TRUE(mediation[0].configs);
    EXPECT_EQ((*mediation[0].configs)[0].ConfigData->AdTimer, 0.f);
    EXPECT_EQ((*mediation[0].configs)[0].ConfigData->MRECPosition, 2147483647);
    ASSERT_TRUE(mediation[0].campaigns);
    EXPECT_EQ((*mediation[0].campaigns)[0].ProjectName, "Other");
    // A single request shows that field warnings don't make the answer unusable.
    EXPECT_EQ(init.requestsSent, 1);
}

}  // namespace
