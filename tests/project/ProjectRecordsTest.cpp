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
    EXPECT_FALSE(p.ProjectConfig->IsShowCrossPromoEnabled);
    EXPECT_EQ(p.ProjectConfig->CampaignTypeToRunInProject, 2);
    ASSERT_TRUE(p.AdPlacements);
    ASSERT_EQ(p.AdPlacements->size(), 1u);
    EXPECT_EQ((*p.AdPlacements)[0].PlacementName, "LevelComplete");
    ASSERT_TRUE(p.AdConfigs);
    const AdConfig& c = (*p.AdConfigs)[0];
    ASSERT_TRUE(c.ConfigData);
    EXPECT_FLOAT_EQ(c.ConfigData->AdTimer, 7.5f);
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
    EXPECT_EQ((*p.CampaignsData)[0].VideoURL, "");
}

TEST(ProjectJsonTest, MissingAndNullListsAreAbsentAndEmptyListsArePresent) {
    Project p;
    ASSERT_TRUE(
        ProjectJson::Read(R"({"ProjectConfig": null, "AdPlacements": [], "AdConfigs": null})", p));
    EXPECT_FALSE(p.ProjectConfig);
    ASSERT_TRUE(p.AdPlacements);
    EXPECT_TRUE(p.AdPlacements->empty());
    EXPECT_FALSE(p.AdConfigs);
    EXPECT_FALSE(p.CampaignsData);
}

TEST(ProjectJsonTest, ValuesOfTheWrongKindFailTheReadAndLeaveTheRecord) {
    struct Case {
        const char* body;
    };
    for (const char* body : {
             R"({"ProjectConfig": {"IsShowAdsEnabled": "yes"}})",
             R"({"ProjectConfig": {"CampaignTypeToRunInProject": 3000000000}})",
             R"({"ProjectConfig": {"CampaignTypeToRunInProject": 1.5}})",
             R"({"AdPlacements": {"IsEnabled": true}})",
             R"({"CampaignsData": [{"ProjectId": "12"}]})",
             R"([1, 2])",
             R"({"ProjectConfig": {)",
             "<html>Bad gateway</html>",
         }) {
        Project p;
        p.AdPlacements = std::vector<AdPlacement>{{true, "Banner"}};
        std::string error;
        EXPECT_FALSE(ProjectJson::Read(body, p, &error)) << body;
        EXPECT_FALSE(error.empty()) << body;
        ASSERT_TRUE(p.AdPlacements) << body;
        EXPECT_EQ(p.AdPlacements->size(), 1u) << body;
    }
}

TEST(ProjectJsonTest, WritesInDeclarationOrderAndReadsItBack) {
    Project p;
    p.ProjectConfig = ProjectConfig{};
    p.ProjectConfig->IsLogsEnabled = true;
    p.CampaignsData = std::vector<CampaignData>{{3, "A", "https://x", "https://v"}};
    const std::string json = ProjectJson::Write(p);
    EXPECT_EQ(json.find("\"ProjectConfig\""), 1u);
    EXPECT_NE(json.find("\"AdPlacements\":null"), std::string::npos);
    Project back;
    ASSERT_TRUE(ProjectJson::Read(json, back));
    EXPECT_TRUE(back.ProjectConfig->IsLogsEnabled);
    EXPECT_FALSE(back.AdPlacements);
    EXPECT_EQ((*back.CampaignsData)[0].VideoURL, "https://v");
}

TEST(JsonHelperTest, WrapsABareArrayInData) {
    std::vector<CampaignData> list{{1, "One", "d1", "v1"}, {2, "Two", "d2", "v2"}};
    const std::string json = JsonHelper::ToJson(list);
    EXPECT_EQ(json.rfind("{\"Data\":[", 0), 0u);
    auto back = JsonHelper::FromJson<CampaignData>(json);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].ProjectName, "Two");
    EXPECT_NE(JsonHelper::ToJson(list, true).find('\n'), std::string::npos);
    EXPECT_TRUE(JsonHelper::FromJson<CampaignData>("not json").empty());
}

}  // namespace
