/*
 * Checks how project records are read from and written to JSON, mostly through ProjectJson::Read.
 * It separates two kinds of failure: a field of the wrong kind costs only that field and adds a
 * warning, while text that is not a usable record fails the whole read and leaves the target as it
 * was. Absent, null and empty values are told apart where the record uses optionals. The last test
 * covers the helper that wraps a bare array in an object.
 */
#include <gtest/gtest.h>

#include "project/JsonHelper.h"
#include "project/ProjectJson.h"
#include "project/ProjectRecords.h"

using namespace VornikGames::Shared;

namespace {

TEST(ProjectJsonTest, KeysMatchRegardlessOfCaseAndUnknownKeysAreIgnored) {
    const char* body = R"({
        "projectconfig": {"ISTESTADSENABLED": true, "isShowAdsEnabled": true,
                          "IsLogsEnabled": false, "campaignTypeToRunInProject": 2, "extra": 1},
        "adPlacements": [{"isenabled": true, "placementname": "LevelComplete"}],
        "ADCONFIGS": [{"platform": "Google",
                       "configdata": {"adtimer": 7.5, "networkPriority": "[\"ADMOB\",1]",
                                      "BannerSize": 4, "bannerposition": 1, "MRECPOSITION": 6},
                       "adids": {"iskey": "", "AdmobAppId": "app", "gaGameKey": null}}],
        "campaignsdata": [{"projectid": 12, "projectName": "Other", "videourl": null}],
        "somethingElse": {"deep": [1, 2, 3]}
    })";
    Project p;
    std::string error;
    ASSERT_TRUE(ProjectJson::Read(body, p, &error)) << error;
    ASSERT_TRUE(p.ProjectConfig);
    EXPECT_TRUE(p.ProjectConfig->IsTestAdsEnabled);
    EXPECT_TRUE(p.ProjectConfig->IsShowAdsEnabled);
    // The body has no such key, so the field keeps its default of false.
    EXPECT_FALSE(p.ProjectConfig->IsShowCrossPromoEnabled);
    EXPECT_EQ(p.ProjectConfig->CampaignTypeToRunInProject, 2);
    ASSERT_TRUE(p.AdPlacements);
    ASSERT_EQ(p.AdPlacements->size(), 1u);
    EXPECT_EQ((*p.AdPlacements)[0].PlacementName, "LevelComplete");
    ASSERT_TRUE(p.AdConfigs);
    const AdConfig& c = (*p.AdConfigs)[0];
    ASSERT_TRUE(c.ConfigData);
    EXPECT_FLOAT_EQ(c.ConfigData->AdTimer, 7.5f);
    // The value is a string that happens to hold JSON. It is kept as text and not parsed further.
    EXPECT_EQ(c.ConfigData->NetworkPriority, "[\"ADMOB\",1]");
    EXPECT_EQ(c.ConfigData->MRECPosition, 6);
    ASSERT_TRUE(c.AdIds);
    // Present-but-empty, present, null and missing keys stay distinguishable.
    ASSERT_TRUE(c.AdIds->ISKey);
    EXPECT_EQ(*c.AdIds->ISKey, "");
    EXPECT_EQ(c.AdIds->AdmobAppId.value_or(""), "app");
    EXPECT_FALSE(c.AdIds->GAGameKey);
    EXPECT_FALSE(c.AdIds->GASecretKey);
    ASSERT_TRUE(p.CampaignsData);
    EXPECT_EQ((*p.CampaignsData)[0].ProjectId, 12);
    // VideoURL is a plain string that cannot be absent, so null reads as empty, unlike the
    // optional ad ids above.
    EXPECT_EQ((*p.CampaignsData)[0].VideoURL, "");
}

TEST(ProjectJsonTest, MissingAndNullListsAreAbsentAndEmptyListsArePresent) {
    Project p;
    // Read is also called without the error pointer here, which is optional.
    ASSERT_TRUE(
        ProjectJson::Read(R"({"ProjectConfig": null, "AdPlacements": [], "AdConfigs": null})", p));
    EXPECT_FALSE(p.ProjectConfig);
    ASSERT_TRUE(p.AdPlacements);
    EXPECT_TRUE(p.AdPlacements->empty());
    EXPECT_FALSE(p.AdConfigs);
    EXPECT_FALSE(p.CampaignsData);
}

// One field that does not fit keeps its value with one warning naming it; the rest is read.
TEST(ProjectJsonTest, AFieldOfTheWrongKindKeepsItsValueWithOneWarning) {
    struct Case {
        const char* body;
        const char* key;
    };
    for (
        const Case& c : {
            // The numbers each miss their range in a different way: 3000000000 is over the signed
            // 32-bit maximum of 2147483647, 18446744073709551615 is over the signed 64-bit one
            // too, 1.5 is not whole, and 1e39 fits a double but not a float, whose maximum is
            // about 3.4e38.
            Case{R"({"ProjectConfig": {"IsShowAdsEnabled": "yes", "IsLogsEnabled": true}})",
                 "ProjectConfig.IsShowAdsEnabled"},
            Case{R"({"ProjectConfig": {"CampaignTypeToRunInProject": 3000000000,
                      "IsLogsEnabled": true}})",
                 "ProjectConfig.CampaignTypeToRunInProject"},
            Case{R"({"ProjectConfig": {"CampaignTypeToRunInProject": 18446744073709551615,
                      "IsLogsEnabled": true}})",
                 "ProjectConfig.CampaignTypeToRunInProject"},
            Case{R"({"ProjectConfig": {"CampaignTypeToRunInProject": 1.5, "IsLogsEnabled": true}})",
                 "ProjectConfig.CampaignTypeToRunInProject"},
            Case{
                R"({"AdPlacements": {"IsEnabled": true}, "ProjectConfig": {"IsLogsEnabled": true}})",
                "AdPlacements"},
            Case{R"({"ProjectConfig": {"IsLogsEnabled": true},
                      "AdConfigs": [{"ConfigData": {"AdTimer": 1e39}}]})",
                 "AdConfigs[0].ConfigData.AdTimer"},
        }) {
        Project p;
        // Filled in beforehand so that the size check below can tell a kept value from a reset
        // one, also in the case where AdPlacements itself is of the wrong kind.
        p.AdPlacements = std::vector<AdPlacement>{{true, "Banner"}};
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(ProjectJson::Read(c.body, p, &error, &warnings)) << c.body << error;
        ASSERT_EQ(warnings.size(), 1u) << c.body;
        // rfind with position 0 matches only at the start, so the warning must begin with the path
        // of the field.
        EXPECT_EQ(warnings[0].rfind(c.key, 0), 0u) << warnings[0];
        ASSERT_TRUE(p.ProjectConfig) << c.body;
        // In the ProjectConfig cases this key comes after the bad one, so it shows that reading
        // went on past the fault.
        EXPECT_TRUE(p.ProjectConfig->IsLogsEnabled) << c.body;
        EXPECT_EQ(p.ProjectConfig->CampaignTypeToRunInProject, 0) << c.body;
        EXPECT_FALSE(p.ProjectConfig->IsShowAdsEnabled) << c.body;
        ASSERT_TRUE(p.AdPlacements) << c.body;
        EXPECT_EQ(p.AdPlacements->size(), 1u) << c.body;
    }
}

TEST(ProjectJsonTest, TextThatIsNotARecordFailsTheReadAndLeavesTheRecord) {
    // Brackets nested 100000 deep, closed correctly, so what is tested is the depth and not the
    // syntax. A reader that recursed without a limit could exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In turn: an array at the top, cut-off text, a page that is not JSON, a number too large even
    // for a double, the deep nesting, and a string of 2097152 characters. The large number fails
    // the read although its key is unknown, while 1e39 in a known field above costs only that
    // field.
    for (const std::string& body : {
             std::string(R"([1, 2])"),
             std::string(R"({"ProjectConfig": {)"),
             std::string("<html>Bad gateway</html>"),
             std::string(R"({"ProjectConfig": {}, "Unknown": 1e400})"),
             R"({"ProjectConfig": {}, "AdConfigs": [{"ConfigData": {"NetworkPriority": )" + deep +
                 "}}]}",
             R"({"ProjectConfig": {}, "Pad": ")" + std::string(2u << 20, 'x') + "\"}",
         }) {
        Project p;
        p.AdPlacements = std::vector<AdPlacement>{{true, "Banner"}};
        std::string error;
        EXPECT_FALSE(ProjectJson::Read(body, p, &error)) << body.substr(0, 80);
        EXPECT_FALSE(error.empty()) << body.substr(0, 80);
        // The message must stay short even for the body of two million characters, so it cannot
        // quote its input in full.
        EXPECT_LT(error.size(), 400u);
        ASSERT_TRUE(p.AdPlacements);
        EXPECT_EQ(p.AdPlacements->size(), 1u);
    }
}

TEST(ProjectJsonTest, WritesInDeclarationOrderAndReadsItBack) {
    Project p;
    p.ProjectConfig = ProjectConfig{};
    p.ProjectConfig->IsLogsEnabled = true;
    p.CampaignsData = std::vector<CampaignData>{{3, "A", "https://x", "https://v"}};
    const std::string json = ProjectJson::Write(p);
    // Position 1 is right after the opening brace, so ProjectConfig is written first and without
    // spaces.
    EXPECT_EQ(json.find("\"ProjectConfig\""), 1u);
    EXPECT_NE(json.find("\"AdPlacements\":null"), std::string::npos);
    Project back;
    ASSERT_TRUE(ProjectJson::Read(json, back));
    EXPECT_TRUE(back.ProjectConfig->IsLogsEnabled);
    // The absent list was written as null and comes back absent, not as an empty list.
    EXPECT_FALSE(back.AdPlacements);
    EXPECT_EQ((*back.CampaignsData)[0].VideoURL, "https://v");
}

TEST(JsonHelperTest, WrapsABareArrayInData) {
    std::vector<CampaignData> list{{1, "One", "d1", "v1"}, {2, "Two", "d2", "v2"}};
    const std::string json = JsonHelper::ToJson(list);
    // The wrapper object must open the text, with no whitespace in the default form; passing true
    // below gives the form with line breaks.
    EXPECT_EQ(json.rfind("{\"Data\":[", 0), 0u);
    auto back = JsonHelper::FromJson<CampaignData>(json);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].ProjectName, "Two");
    EXPECT_NE(JsonHelper::ToJson(list, true).find('\n'), std::string::npos);
    // Text that cannot be parsed gives an empty list, so a caller cannot tell it from a wrapped
    // empty array.
    EXPECT_TRUE(JsonHelper::FromJson<CampaignData>("not json").empty());
}

}  // namespace
