#include <gtest/gtest.h>

#include "platform/serialize/Json.h"

namespace Rz::Test {
namespace {

enum class Mode { A = 1, B = 2 };

struct Item {
    std::string name;
    int level = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("level", level);
    }
};

struct Record {
    int coins = 5;
    float volume = 0.1f;
    bool done = false;
    Mode mode = Mode::A;
    std::string title = "t";
    std::vector<Item> items;
    Vec3 where{0};
    Item best;
    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("volume", volume);
        v("done", done);
        v("mode", mode);
        v("title", title);
        v("items", items);
        v("where", where);
        v("best", best);
    }
};

TEST(Json, WritesCompactInDeclarationOrder) {
    Record r;
    r.items = {{"x", 2}};
    EXPECT_EQ(Json::Write(r), R"({"coins":5,"volume":0.1,"done":false,"mode":1,"title":"t",)"
                              R"("items":[{"name":"x","level":2}],"where":[0.0,0.0,0.0],)"
                              R"("best":{"name":"","level":0}})");
}

TEST(Json, RoundTripKeepsEveryField) {
    Record r;
    r.coins = 123;
    r.volume = 0.75f;
    r.done = true;
    r.mode = Mode::B;
    r.title = "héllo \"q\"";
    r.items = {{"a", 1}, {"b", 2}};
    r.where = {1.5f, -2, 3};
    r.best = {"z", 9};
    Record back;
    ASSERT_TRUE(Json::Read(Json::Write(r), back));
    EXPECT_EQ(Json::Write(back), Json::Write(r));
}

TEST(Json, MissingKeysKeepValuesAndListsAreReplaced) {
    Record r;
    r.coins = 42;
    r.items = {{"old", 1}, {"old2", 2}};
    ASSERT_TRUE(Json::Read(R"({"items":[{"name":"new"}],"unknown":7})", r));
    EXPECT_EQ(r.coins, 42);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].name, "new");
}

TEST(Json, CaseInsensitiveKeysAndNullWhenAsked) {
    Record r;
    r.items = {{"old", 1}};
    Json::ReadOptions ci;
    ci.caseInsensitiveKeys = true;
    ASSERT_TRUE(
        Json::Read(R"({"COINS":7,"Title":null,"ITEMS":null,"best":{"NAME":"n"}})", r, nullptr, ci));
    EXPECT_EQ(r.coins, 7);
    EXPECT_EQ(r.title, "");
    EXPECT_TRUE(r.items.empty());
    EXPECT_EQ(r.best.name, "n");
    Record exact;
    ASSERT_TRUE(Json::Read(R"({"COINS":7})", exact));
    EXPECT_EQ(exact.coins, 5);
}

TEST(Json, ErrorsSayWhere) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    for (Case c : {Case{R"({"coins":"x"})", "coins: expected an integer"},
                   Case{R"({"items":[{"level":true}]})", "items[0].level: expected an integer"},
                   Case{R"({"coins":)", "not valid JSON"},
                   Case{R"({"where":[1,2]})", "where: expected an array of 3"}}) {
        Record r;
        std::string error;
        EXPECT_FALSE(Json::Read(c.text, r, &error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(Json, StrictReadingRejectsUnknownKeys) {
    Record r;
    Json::ReadContext ctx;
    ctx.options.strict = true;
    EXPECT_FALSE(Json::ReadValue(Json::Value::parse(R"({"coinz":1})"), r, ctx));
    EXPECT_NE(ctx.error.find("unknown field 'coinz'"), std::string::npos);
}

}  // namespace
}  // namespace Rz::Test
