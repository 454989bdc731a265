/*
 * Runs a ConfigServer inside the test process and talks to it over HTTP with the game's own Http
 * client. The fixture starts a server for each test with a known record, signature and reviews
 * file; helpers build the query, send the request and settle it, so a test can read the answer on
 * the next line. The tests cover who is let in, which queries and forms are accepted, what is
 * stored, and the server's deliberately bad answers. The sample record on disk is checked as well,
 * and the last test fetches the record from a coroutine.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

#include "ServicesTestSupport.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Files.h"
#include "platform/services/Http.h"
#include "tools/config_server/ConfigServer.h"

namespace Rz::Test {
namespace {

// Given to the server and sent by the requests that should pass. The table of bad requests uses a
// shortened and a lengthened form of it, so a comparison of prefixes alone would be caught.
const char* kSignature = "test-signature-0123456789-abcdefghijklmnop";

class ConfigServerTest : public ServicesTest {
  protected:
    void SetUp() override {
        // The base fixture goes first because `folder`, used below for the reviews file, belongs
        // to it.
        ServicesTest::SetUp();
        ConfigServerSettings s;
        s.recordJson = R"({"ProjectConfig":{"IsShowAdsEnabled":true}})";
        s.signature = kSignature;
        s.reviewsFile = folder + "/reviews.jsonl";
        server = std::make_unique<ConfigServer>(s);
        // A fatal check, since without a running server the later requests would only fail in
        // confusing ways.
        ASSERT_GT(server->Start(0), 0);
    }
    void TearDown() override {
        // Stopped before the base fixture cleans up, because the server still refers to a file in
        // `folder`.
        server->Stop();
        ServicesTest::TearDown();
    }

    std::string Query(const std::string& pid = "42", const std::string& platform = "Google",
                      const std::string& version = "1.0") {
        std::string q;
        auto add = [&](const char* name, const std::string& value) {
            // "-" leaves a parameter out, while an empty string sends it without a value, so both
            // faults can be tested. Query("42", "") gives "?pid=42&platform=&version=1.0".
            if (value == "-") return;  // left out
            // The first parameter present gets the "?", whichever it is: without pid the query
            // starts at "?platform=".
            q += (q.empty() ? "?" : "&") + std::string(name) + "=" + Http::EscapeURL(value);
        };
        add("pid", pid);
        add("platform", platform);
        add("version", version);
        return q;
    }
    std::shared_ptr<HttpRequest> GetProject(const std::string& query, Http::Headers headers) {
        auto req = Http::Get(server->BaseURL() + "/lumo/project" + query, std::move(headers));
        // Settling here means the returned request already has its answer, so callers can look at
        // the code and text straight away.
        Settle();
        return req;
    }
    std::shared_ptr<HttpRequest> PostReview(const std::string& query, Http::FormFields form,
                                            Http::Headers headers) {
        auto req =
            Http::PostForm(server->BaseURL() + "/review/add" + query, std::move(form), headers);
        Settle();
        return req;
    }

    std::unique_ptr<ConfigServer> server;
};

TEST_F(ConfigServerTest, ProjectRequestNeedsSignatureAndQuery) {
    struct Case {
        const char* what;
        std::string query;
        Http::Headers headers;
        long status;
    };
    // A missing or wrong signature gives 401, and a query that lacks something or has a malformed
    // pid gives 400. Each row breaks one thing, so its status can be traced to that.
    const Case cases[] = {
        {"good", Query(), {{"signature", kSignature}}, 200},
        {"no signature", Query(), {}, 401},
        {"wrong signature", Query(), {{"signature", "test-signature"}}, 401},
        {"longer signature", Query(), {{"signature", std::string(kSignature) + "x"}}, 401},
        {"no pid", Query("-"), {{"signature", kSignature}}, 400},
        {"empty platform", Query("42", ""), {{"signature", kSignature}}, 400},
        {"no version", Query("42", "Google", "-"), {{"signature", kSignature}}, 400},
        {"pid not a number", Query("4x2"), {{"signature", kSignature}}, 400},
        {"no query at all", "", {{"signature", kSignature}}, 400},
    };
    for (auto& c : cases) {
        auto req = GetProject(c.query, c.headers);
        EXPECT_EQ(req->ResponseCode(), c.status) << c.what;
        if (c.status == 200) {
            EXPECT_EQ(req->Result(), HttpResult::Success);
            EXPECT_EQ(req->Text(), R"({"ProjectConfig":{"IsShowAdsEnabled":true}})");
        } else {
            EXPECT_EQ(req->Result(), HttpResult::ProtocolError) << c.what;
            // The last argument turns exceptions off: a body that is not JSON gives a discarded
            // value, and the check below fails with the row's name instead of ending the test.
            auto body = nlohmann::json::parse(req->Text(), nullptr, false);
            EXPECT_TRUE(body.contains("detail")) << c.what << ": " << req->Text();
        }
    }
    // Nine requests were sent but only the accepted one counts, and the remembered query is also
    // that one.
    EXPECT_EQ(server->ProjectRequests(), 1);
    EXPECT_EQ(server->LastProjectQuery(), "42,Google,1.0");
}

TEST_F(ConfigServerTest, NoConfiguredSignatureLetsNothingThrough) {
    // An empty signature on both sides would compare equal, so the server has to treat "none
    // configured" as a refusal of its own.
    server->SetSignature("");
    EXPECT_EQ(GetProject(Query(), {{"signature", ""}})->ResponseCode(), 401);
    EXPECT_EQ(GetProject(Query(), {})->ResponseCode(), 401);
}

TEST_F(ConfigServerTest, RecordFileIsReadAtEachRequest) {
    std::string file = folder + "/project.json";
    server->SetRecordFile(file);
    // The file does not exist yet, which is the server's fault and not the caller's, hence 500.
    // Once it is written the next request finds it, with no second SetRecordFile.
    EXPECT_EQ(GetProject(Query(), {{"signature", kSignature}})->ResponseCode(), 500);
    ASSERT_TRUE(Files::WriteAllText(file, R"({"AdPlacements":[]})"));
    auto req = GetProject(Query(), {{"signature", kSignature}});
    EXPECT_EQ(req->ResponseCode(), 200);
    EXPECT_EQ(req->Text(), R"({"AdPlacements":[]})");
}

TEST_F(ConfigServerTest, ReviewsAreCheckedAndAppended) {
    // The user id travels as a header, not as a form field; a row below leaves it out and gets
    // 400.
    Http::Headers good = {{"signature", kSignature}, {"userid", "U123"}};
    // The review holds "&" and "=", which separate form fields, and a two-byte UTF-8 letter. It
    // comes back intact only if both sides agree on the escaping.
    auto req = PostReview(Query("42", "Google", "1.0_3"),
                          {{"rating", "4"}, {"review", "Fun & fast = good \xC3\xA9"}}, good);
    EXPECT_EQ(req->ResponseCode(), 200) << req->Text();
    // A rating without words is a valid review, so an empty text is accepted; a missing rating is
    // not.
    auto empty = PostReview(Query(), {{"rating", "5"}, {"review", ""}}, good);
    EXPECT_EQ(empty->ResponseCode(), 200);

    struct Case {
        const char* what;
        std::string query;
        Http::FormFields form;
        Http::Headers headers;
        long status;
    };
    // 99999999999 consists of digits but does not fit a 32-bit integer, so checking for digits
    // alone would let it through. In the last row pid is sent in the form, which does not make up
    // for its absence from the query.
    const Case rejected[] = {
        {"no signature", Query(), {{"rating", "4"}}, {{"userid", "U"}}, 401},
        {"no userid", Query(), {{"rating", "4"}}, {{"signature", kSignature}}, 400},
        {"no rating", Query(), {{"review", "x"}}, good, 400},
        {"rating not a number", Query(), {{"rating", "four"}}, good, 400},
        {"rating too large", Query(), {{"rating", "99999999999"}}, good, 400},
        {"no pid in query", Query("-"), {{"rating", "4"}, {"pid", "42"}}, good, 400},
    };
    for (auto& c : rejected)
        EXPECT_EQ(PostReview(c.query, c.form, c.headers)->ResponseCode(), c.status) << c.what;

    auto reviews = server->Reviews();
    // Exactly the two accepted reviews are there, so none of the rejected ones left a trace.
    ASSERT_EQ(reviews.size(), 2u);
    EXPECT_EQ(reviews[0].rating, 4);
    EXPECT_EQ(reviews[0].review, "Fun & fast = good \xC3\xA9");
    EXPECT_EQ(reviews[0].userId, "U123");
    EXPECT_EQ(reviews[0].version, "1.0_3");

    auto text = Files::ReadAllText(folder + "/reviews.jsonl");
    ASSERT_TRUE(text.has_value());
    std::istringstream lines(*text);
    std::string line;
    std::vector<nlohmann::json> parsed;
    // The file holds one JSON value per line. Parsing runs with exceptions on here, so a damaged
    // line fails the test.
    while (std::getline(lines, line))
        parsed.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["review"], "Fun & fast = good \xC3\xA9");
    EXPECT_EQ(parsed[0]["rating"], 4);
    EXPECT_EQ(parsed[1]["review"], "");
    EXPECT_EQ(parsed[1]["userid"], "U123");
}

TEST_F(ConfigServerTest, TestModesShapeTheAnswer) {
    Http::Headers sig = {{"signature", kSignature}};
    // The signature and query are valid, so the 503 comes from the mode and not from a refused
    // request.
    server->SetMode(ConfigServerMode::Status, 503);
    auto req = GetProject(Query(), sig);
    EXPECT_EQ(req->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(req->Error(), "HTTP/1.1 503 Service Unavailable");

    server->SetMode(ConfigServerMode::Garbage);
    req = GetProject(Query(), sig);
    // The transfer itself worked, so the client reports success even though the body is not JSON;
    // callers have to check the content themselves.
    EXPECT_EQ(req->Result(), HttpResult::Success);
    EXPECT_TRUE(nlohmann::json::parse(req->Text(), nullptr, false).is_discarded());

    server->SetMode(ConfigServerMode::Slow, 500, 400);
    HttpOptions quick;
    // The whole request gets a tenth of a second, which runs out before the slow answer arrives.
    quick.totalTimeoutSeconds = 0.1;
    auto late = Http::Get(server->BaseURL() + "/lumo/project" + Query(), sig, quick);
    Settle();
    EXPECT_EQ(late->Error(), "Request timeout");

    // The modes stay in force until changed, so the server has to be set back before it answers
    // with the record again.
    server->SetNormal();
    EXPECT_EQ(GetProject(Query(), sig)->ResponseCode(), 200);
}

TEST_F(ConfigServerTest, SampleRecordIsAFullProject) {
    auto text = Files::ReadAllText(RERIZOR_ASSETS_DIR "/server/project.json");
    ASSERT_TRUE(text.has_value());
    auto json = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_TRUE(json["ProjectConfig"]["IsShowAdsEnabled"].get<bool>());
    std::set<std::string> enabled;
    // Only placements switched on are collected, so the check below fails if one of the three is
    // listed but disabled.
    for (auto& p : json["AdPlacements"])
        if (p["IsEnabled"].get<bool>()) enabled.insert(p["PlacementName"].get<std::string>());
    EXPECT_TRUE(enabled.count("AppOpen") && enabled.count("LevelComplete") &&
                enabled.count("LevelFailed"));
    std::set<std::string> platforms;
    for (auto& c : json["AdConfigs"]) {
        platforms.insert(c["Platform"].get<std::string>());
        // NetworkPriority is a string that itself contains JSON, so it needs a second parse before
        // the order of networks can be compared.
        auto priority =
            nlohmann::json::parse(c["ConfigData"]["NetworkPriority"].get<std::string>());
        EXPECT_EQ(priority, nlohmann::json::parse(R"(["ADMOB","MEDIATION"])"));
        // Checked for each platform's entry: an id left empty for just one of them fails, and the
        // message names the id.
        for (const char* id :
             {"ISKey", "AdmobAppId", "AdmobAppOpenid", "AdmobBannerId", "AdmobMrecid",
              "AdmobInterstitialid", "AdmobRewardedid", "GAGameKey", "GASecretKey"})
            EXPECT_FALSE(c["AdIds"][id].get<std::string>().empty()) << id;
    }
    // Comparing whole sets means that a platform missing from the record and one too many both
    // fail.
    EXPECT_EQ(platforms, (std::set<std::string>{"Google", "Apple", "Amazon"}));
    EXPECT_TRUE(json["CampaignsData"].is_array());
}

}  // namespace
}  // namespace Rz::Test

namespace Rz::Test {
namespace {

// The way game code asks for the project record: a routine waiting on the request.
class ProjectFetcher : public Behaviour {
    RZ_COMPONENT(ProjectFetcher)
  public:
    std::string baseUrl;
    HttpResult result = HttpResult::InProgress;
    std::string text;
    // -1 means not finished. Frame counts do not go below 0, so the test can wait for any value of
    // 0 or more.
    int doneFrame = -1;

    Routine Fetch() {
        auto req = Http::Get(baseUrl + "/lumo/project?pid=" + Http::EscapeURL("7") +
                                 "&platform=Google&version=" + Http::EscapeURL("1.0"),
                             {{"signature", kSignature}});
        // The routine is suspended here until the request is done, while frames go on running;
        // result and text are read only after that.
        co_await Http::Done(req);
        result = req->Result();
        text = req->Text();
        // Set last, so once it changes the result and text are already in place.
        doneFrame = Time::FrameCount();
    }
};

TEST_F(ConfigServerTest, RoutineResumesWhenTheAnswerIsHandedOver) {
    auto& fetcher = *GameObject::Create("lumo").AddComponent<ProjectFetcher>();
    // The address has to be set before the routine starts, since Fetch builds its request from it.
    fetcher.baseUrl = server->BaseURL();
    fetcher.StartCoroutine(fetcher.Fetch());
    // The virtual clock outruns the network: let real time pass between frames.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            if (fetcher.doneFrame >= 0) return true;
            // Waits for the network in real time and then returns false, so that another frame
            // runs and can resume the routine.
            Http::WaitAllForTests(1);
            return false;
        },
        10));
    EXPECT_EQ(fetcher.result, HttpResult::Success);
    EXPECT_EQ(fetcher.text, R"({"ProjectConfig":{"IsShowAdsEnabled":true}})");
    EXPECT_EQ(server->LastProjectQuery(), "7,Google,1.0");
}

}  // namespace
}  // namespace Rz::Test
