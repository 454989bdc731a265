/*
 * Checks how Json turns plain structs into text and back. Each struct lists its keys once in a
 * `Fields` template, and the tests pass it through Write, TryWrite, Read or ReadValue and then
 * look at the values, the error text or the warnings. Record carries the ordinary cases and
 * Numbers the limits of each numeric type. Default values matter throughout: a field that still
 * holds its default shows that reading left it alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/serialize/Json.h"

namespace Rz::Test {
namespace {

enum class Mode { A = 1, B = 2 };

struct Item {
    std::string name;
    int level = 0;
    template <class V>
    void Fields(V& v) {
        // The visitor gets the key and a reference to the field, so one listing serves both
        // writing, which looks at the value, and reading, which assigns it. A member not listed
        // here would be neither saved nor loaded.
        v("name", name);
        v("level", level);
    }
};

struct Record {
    // The tests rely on these defaults: coins at 5 is how they tell that a key was ignored or
    // refused.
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
    // The float 0.1f must come out as 0.1, not as the longer digits it gets when widened to
    // double. The enum is written as its number, and whole floats keep their ".0".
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
    // Record has no equality operator, so the two texts stand in for it. Every value set above
    // differs from its default, so a field lost in reading would change the second text.
    EXPECT_EQ(Json::Write(back), Json::Write(r));
}

TEST(Json, MissingKeysKeepValuesAndListsAreReplaced) {
    Record r;
    r.coins = 42;
    r.items = {{"old", 1}, {"old2", 2}};
    // The list in the text has one entry, so the two old ones go instead of being merged. The key
    // "unknown" is passed over because strict reading is off.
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
    // With this option set, null empties the string and the list; the title does not fall back to
    // its default "t".
    EXPECT_EQ(r.title, "");
    EXPECT_TRUE(r.items.empty());
    EXPECT_EQ(r.best.name, "n");
    // Without the option "COINS" is just an unknown key, so reading succeeds and coins stays at 5.
    Record exact;
    ASSERT_TRUE(Json::Read(R"({"COINS":7})", exact));
    EXPECT_EQ(exact.coins, 5);
}

TEST(Json, ErrorsSayWhere) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The path in a message follows the nesting, with list positions counted from 0: a bad level
    // in the first item is "items[0].level". Text cut off in the middle has no field to name, so
    // it gets the general message.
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

struct Numbers {
    int32_t i = 7;
    uint32_t u = 7;
    int64_t l = 7;
    float f = 0.5f;
    double d = 0.5;
    Mode mode = Mode::A;
    Color colour{1, 1, 1, 1};
    std::optional<std::vector<int>> list;
    template <class V>
    void Fields(V& v) {
        v("i", i);
        v("u", u);
        v("l", l);
        v("f", f);
        v("d", d);
        v("mode", mode);
        v("colour", colour);
        v("list", list);
    }
};

// A number is taken only when its field's type holds it exactly: never truncated, wrapped or
// made infinite, and the message names the key.
TEST(Json, NumbersOutsideTheirFieldAreRefusedNamingTheKey) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
    };
    // Several rows sit just past a limit. 4294967396 is 2^32 + 100 and would wrap to 100 in 32
    // bits, and -2147483649 is one below the smallest int32_t. 3e9 would fit uint32_t but not
    // int32_t. 1e39 is a fine double but too big for a float, while 1e400 exceeds even a double
    // and so fails in the parser, before a field is known.
    for (Case c : {
             Case{R"({"i": 3e9})", "i: integer out of range"},
             Case{R"({"i": 4294967396})", "i: integer 4294967396 is out of range"},
             Case{R"({"i": -2147483649})", "i: integer -2147483649 is out of range"},
             Case{R"({"i": 2.5})", "i: expected an integer"},
             Case{R"({"l": 18446744073709551615})", "l: integer 18446744073709551615 is out"},
             Case{R"({"l": 9.3e18})", "l: integer out of range"},
             Case{R"({"u": -1})", "u: integer -1 is out of range"},
             Case{R"({"mode": 1e10})", "mode: integer out of range"},
             Case{R"({"f": 1e39})", "f: number out of range"},
             Case{R"({"f": -3.5e38})", "f: number out of range"},
             Case{R"({"d": 1e400})", "not valid JSON"},
             Case{R"({"colour": [1, "x", 1]})", "colour: expected numbers"},
             Case{R"({"colour": [1, null, 1, 1]})", "colour: expected numbers"},
             Case{R"({"colour": [1, 1]})", "colour: expected an array of 3 to 4 numbers"},
             Case{R"({"list": [1, 2.5]})", "list[1]: expected an integer"},
             Case{R"({"i": 2147483647, "u": 4294967295, "l": -9223372036854775808,
                      "f": 3.4e38, "d": 1e300, "i": 3.0, "colour": [0, 0.5, 1]})",
                  ""},
         }) {
        Numbers n;
        std::string error;
        const bool ok = Json::Read(c.text, n, &error);
        // An empty expected error marks the row that must be read; for the others it is a fragment
        // to find in the message.
        if (*c.error == 0) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
    Numbers n;
    // The table only checks that reading succeeds. Here the extreme values are compared too, and
    // 3.0 counts as an integer because it has no fraction.
    ASSERT_TRUE(Json::Read(R"({"u": 4294967295, "l": -9223372036854775808, "i": 3.0})", n));
    EXPECT_EQ(n.u, 4294967295u);
    EXPECT_EQ(n.l, INT64_MIN);
    EXPECT_EQ(n.i, 3);
}

// A non-finite value has no JSON form: writing it would give `null`, which the next read
// refuses. TryWrite fails naming the key; Write never gives null for a number.
TEST(Json, NonFiniteNumbersAreNeverWritten) {
    Numbers n;
    n.f = std::numeric_limits<float>::infinity();
    std::string error;
    EXPECT_FALSE(Json::TryWrite(n, &error));
    EXPECT_EQ(error, "f: a non-finite number has no JSON form");
    // The first fault is cleared so that the colour is the only value left to complain about.
    n.f = 1;
    n.colour.g = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Json::TryWrite(n, &error));
    // A match at position 0 means the message starts with the key.
    EXPECT_EQ(error.rfind("colour", 0), 0u);
    // The search includes the comma because `list` is unset and comes last: a null there would be
    // followed by a brace, not a comma.
    EXPECT_EQ(Json::Write(n).find("null,"), std::string::npos) << Json::Write(n);
    Numbers back;
    EXPECT_TRUE(Json::Read(Json::Write(n), back));
}

TEST(Json, ParseNeverThrowsAndRefusesDeepOrLargeText) {
    struct Case {
        std::string text;
        const char* error;
    };
    // Small limits keep the inputs short: 11 brackets are one level too many, and 2000 digits with
    // their two brackets pass 1000 bytes.
    Json::ParseLimits limits;
    limits.maxBytes = 1000;
    limits.maxDepth = 10;
    for (const Case& c : {
             Case{std::string(11, '[') + std::string(11, ']'), "nesting deeper than 10 levels"},
             Case{"[\"" + std::string(20, '[') + "\"]", ""},
             Case{"[" + std::string(2000, '1') + "]", "more than the 1000 allowed"},
             Case{"[1e400]", "not valid JSON"},
             Case{"{\"a\": \"\xFF\"}", "not valid JSON"},
             Case{"", "not valid JSON"},
             Case{"{\"a\": 1} trailing", "not valid JSON"},
         }) {
        std::string error;
        // Failure comes back as a discarded value with the reason in `error`, so callers must test
        // is_discarded() before using the result.
        Json::Value v = Json::Parse(c.text, &error, limits);
        if (*c.error == 0) {
            EXPECT_FALSE(v.is_discarded()) << error;
        } else {
            EXPECT_TRUE(v.is_discarded()) << c.text.substr(0, 40);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The bound keeps a message from repeating a large input in full.
            EXPECT_LT(error.size(), 400u);
        }
    }
}

// Tolerant reading keeps a field that does not fit, with one warning naming it.
TEST(Json, TolerantReadingKeepsTheFieldAndReadsTheRest) {
    Record r;
    Json::ReadOptions o;
    o.tolerant = true;
    std::vector<std::string> warnings;
    ASSERT_TRUE(Json::Read(R"({"coins": "many", "volume": 0.7, "best": {"name": 3, "level": 2}})",
                           r, nullptr, o, &warnings));
    // The misfit leaves coins at its default. Inside `best` only the name is skipped, and the
    // level next to it is still read.
    EXPECT_EQ(r.coins, 5);
    EXPECT_FLOAT_EQ(r.volume, 0.7f);
    EXPECT_EQ(r.best.level, 2);
    // Tolerant reading reports success, so the warnings are the only sign that two fields were
    // skipped.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].rfind("coins: expected an integer", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1].rfind("best.name: expected a string", 0), 0u) << warnings[1];
}

TEST(Json, StrictReadingRejectsUnknownKeys) {
    Record r;
    Json::ReadContext ctx;
    ctx.options.strict = true;
    // ReadValue works on an already parsed value and takes its options from the context, where it
    // also leaves the error.
    EXPECT_FALSE(Json::ReadValue(Json::Value::parse(R"({"coinz":1})"), r, ctx));
    EXPECT_NE(ctx.error.find("unknown field 'coinz'"), std::string::npos);
}

}  // namespace
}  // namespace Rz::Test
