/*
 * These tests pin down how JSON text becomes nodes and records, and how both are written back. The
 * node tests parse text into a JsonNode, step through it with index operators and read values
 * through the As methods, which fall back to a default instead of failing. The record tests name
 * struct fields through macros and read or write whole structs, where a wrong type does fail and
 * the error names the member. Tables of cases drive many of the checks, so a new rule usually
 * means a new row. Each test builds its own documents and shares no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "engine/json/json.hpp"
#include "engine/json/json_record.hpp"

using nf::json::JsonNode;

namespace {

// Reports a refused text through EXPECT_TRUE but still returns the node, so the calling test goes
// on and reads defaults. Only for text that must parse; refusals are tested on JsonNode::Parse
// directly.
JsonNode parse(const std::string& text) {
    auto r = JsonNode::Parse(text);
    EXPECT_TRUE(r.ok()) << text << ": " << r.error;
    return r.node;
}

}  // namespace

// One row per kind of value the charts, event files and server answers hold. Each value
// sits under the key "v" of an object; "missing" reads a key that is not there.
TEST(JsonNodeReading, CaseTable) {
    struct Case {
        const char* json;  // nullptr: the key is missing
        double asDouble;
        // Cut towards zero, so -2.7 gives -2, and held at the int limit when the number is too
        // large, so 99999999999 gives 2147483647.
        int asInt;
        // Follows presence more than content: arrays and objects are true, null and a missing key
        // are false, and of the strings here just the empty one and FALSE are false.
        bool asBool;
        // nullopt where there is no single value to show: null, arrays, objects and a missing key.
        // An empty string is still a text, so its row holds an empty string instead.
        std::optional<std::string> text;
        // Compact form, so 2.50 comes back as 2.5 and spaces between tokens are dropped. A missing
        // key gives an empty text, unlike null, which is written as null.
        const char* toJson;
    };
    // A string holding a number reads as that number, and spaces around it are ignored. A decimal
    // comma spoils the whole text: "1,5" reads as 0, not as 1.
    const Case cases[] = {
        {"150", 150, 150, true, "150", "150"},
        {"150.0", 150, 150, true, "150", "150"},
        {"12.34", 12.34, 12, true, "12.34", "12.34"},
        {"-2.7", -2.7, -2, true, "-2.7", "-2.7"},
        {"1e21", 1e21, 2147483647, true, "1E+21", "1E+21"},
        {"0", 0, 0, true, "0", "0"},  // the number 0 is a non-empty value: true
        {"1", 1, 1, true, "1", "1"},
        {"\"150\"", 150, 150, true, "150", "\"150\""},
        {"\"2.5\"", 2.5, 2, true, "2.5", "\"2.5\""},
        {"\" 7 \"", 7, 7, true, " 7 ", "\" 7 \""},
        {"\"1,5\"", 0, 0, true, "1,5", "\"1,5\""},
        {"\"abc\"", 0, 0, true, "abc", "\"abc\""},
        {"\"\"", 0, 0, false, "", "\"\""},
        {"\"true\"", 0, 0, true, "true", "\"true\""},
        {"\"True\"", 0, 0, true, "True", "\"True\""},
        {"\"FALSE\"", 0, 0, false, "FALSE", "\"FALSE\""},
        {"\"x\"", 0, 0, true, "x", "\"x\""},
        {"true", 0, 0, true, "true", "true"},
        {"false", 0, 0, false, "false", "false"},
        {"null", 0, 0, false, std::nullopt, "null"},
        {"[1,2]", 0, 0, true, std::nullopt, "[1,2]"},
        {"{\"a\": [1, {\"b\" : 2.50}]}", 0, 0, true, std::nullopt, "{\"a\":[1,{\"b\":2.5}]}"},
        {"\"tab\\t\\u00e9\"", 0, 0, true, "tab\t\xC3\xA9", "\"tab\\t\xC3\xA9\""},
        {"99999999999", 99999999999.0, 2147483647, true, "99999999999", "99999999999"},
        {nullptr, 0, 0, false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // The row is pasted in as it stands, so it must be valid JSON by itself, quotes included.
        std::string doc = c.json ? std::string("{\"v\":") + c.json + "}" : std::string("{}");
        JsonNode root = parse(doc);
        JsonNode v = root["v"];
        SCOPED_TRACE(doc);
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.asDouble);
        EXPECT_EQ(v.AsInt(), c.asInt);
        // There is no float column: the expected value is the double narrowed to float, so both
        // readings must agree.
        EXPECT_FLOAT_EQ(v.AsFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(v.AsBool(), c.asBool);
        EXPECT_EQ(v.Text(), c.text);
        EXPECT_EQ(v.ToJson(), c.toJson);
    }
}

// Each step of a chain returns a node even when nothing is there. A path can therefore be followed
// to its end without checks, and absence shows only in Exists, in Count or in the default handed
// to an As method.
TEST(JsonNodeReading, MissingPathsAndContainers) {
    JsonNode root = parse(R"({"song":{"notes":[{"sectionNotes":[[1500,-1,"N","A","B"]],"mustHitSection":true}]},
                              "n":5})");
    JsonNode entry = root["song"]["notes"][0]["sectionNotes"][0];
    EXPECT_EQ(entry.Count(), 5u);
    EXPECT_EQ(entry[size_t{2}].AsString(), "N");
    // A string key finds nothing in an array, so the caller's default comes back.
    EXPECT_EQ(entry[std::string("x")].AsString("no key in an array"), "no key in an array");
    EXPECT_FLOAT_EQ(entry[0].AsFloat() / 1000, 1.5f);
    EXPECT_EQ(entry[1].AsInt(), -1);
    EXPECT_EQ(entry[2].AsString() + "-" + entry[3].AsString() + "-" + entry[4].AsString(), "N-A-B");
    EXPECT_FALSE(entry[5].Exists());
    // A negative index is out of range; it does not count back from the end, where it would find
    // "B".
    EXPECT_FALSE(entry[-1].Exists());
    EXPECT_EQ(entry[7].AsString("none"), "none");

    // Missing arrays, keys of non-objects and indexes of non-arrays are empty, never errors.
    EXPECT_EQ(root["song"]["events"].Count(), 0u);
    EXPECT_TRUE(root["song"]["events"].Elements().empty());
    EXPECT_FALSE(root["n"]["x"][3]["y"].Exists());
    // The same default of -1 is passed twice: the path n.x leads nowhere and yields it, while n is
    // present and yields its own 5.
    EXPECT_EQ(root["n"]["x"].AsInt(-1), -1);
    EXPECT_EQ(root["n"].AsInt(-1), 5);

    // Keys come in document order; sorted order would put n before song.
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"song", "n"}));
    EXPECT_EQ(root.Members().size(), 2u);
    EXPECT_TRUE(root.Has("n"));
    EXPECT_FALSE(root.Has("m"));

    // A node outlives the document's other handles.
    JsonNode kept = parse(R"({"a":{"b":"kept"}})")["a"]["b"];
    EXPECT_EQ(kept.AsString(), "kept");

    // Built values read the same way and keep insertion order.
    nf::json::Value built = nf::json::Value::object();
    built["get_banner_ads"] = true;
    built["gameId"] = "g.Android";
    // FloatValue keeps the short decimal. Widened to double, 0.1f is 0.10000000149011612, and
    // those digits would otherwise reach the text.
    built["speed"] = nf::json::FloatValue(0.1f);
    JsonNode b(std::move(built));
    EXPECT_EQ(b.ToJson(), R"({"get_banner_ads":true,"gameId":"g.Android","speed":0.1})");
}

// A refusal has one shape: ok() is false, error is filled and node does not exist. Code that reads
// the node anyway gets defaults.
TEST(JsonNodeReading, BadTextIsReportedNotThrown) {
    // Deep enough to exhaust the stack of a parser that recurses once per bracket without a limit.
    const std::string deep(100000, '[');
    const std::string cases[] = {
        "",
        "{",
        "{\"a\":}",
        "[1,2,,]",
        "{\"a\":1}}",
        "nul",
        "\"unterminated",
        "{'single':1}",
        "\"\xFF\xFE\"",  // not UTF-8
        deep,
        std::string(1000, '{') + std::string(1000, '}'),
    };
    for (const auto& text : cases) {
        auto r = JsonNode::Parse(text);
        // Prints at most 40 characters, which keeps the row of 100000 brackets out of the log.
        EXPECT_FALSE(r.ok()) << text.substr(0, 40);
        EXPECT_FALSE(r.error.empty());
        EXPECT_FALSE(r.node.Exists());
        EXPECT_EQ(r.node["x"].AsInt(), 0);
    }
    // Just inside the depth limit still parses.
    std::string ok = std::string(nf::json::kMaxDepth, '[') + std::string(nf::json::kMaxDepth, ']');
    // Exactly kMaxDepth levels are allowed, so the constant is the deepest accepted level, not the
    // first refused one.
    EXPECT_TRUE(JsonNode::Parse(ok).ok());
    // Brackets inside strings do not count towards depth.
    EXPECT_TRUE(JsonNode::Parse("\"" + deep + "\"").ok());
    // A UTF-8 byte order mark written by some editors is accepted.
    EXPECT_EQ(parse("\xEF\xBB\xBF{\"a\":1}")["a"].AsInt(), 1);
}

// Damaged copies of a real-looking chart: every one parses or is refused, none crashes,
// and reading the parts that survived stays safe.
TEST(JsonNodeReading, DamagedChartsNeverCrash) {
    const std::string chart =
        R"({"bpm":"120","num_note":3,"track_1":[{"speed":1.5,"notes":[[{"note_id":1,"mustHitSection":0,)"
        R"("note_tag":"x","length":0.5,"start_time":"1.25","notes":[{"vol":1}],"extra_notes":null}]]}]})";
    // The fixed seed repeats the same damage on every run of a build, so a failing copy can be
    // found again.
    std::mt19937 rng(1234);
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = chart;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % text.size();
            // Overwrites one byte with any value, removes up to 8 bytes, inserts one character 1
            // to 3 times, or cuts the text off at the chosen place.
            switch (rng() % 4) {
                case 0: text[at] = static_cast<char>(rng() % 256); break;
                case 1: text.erase(at, 1 + rng() % 8); break;
                // The nine characters all mean something in JSON, so an insert tends to open a
                // level, start a string or bend a number. The modulus must match their count.
                case 2: text.insert(at, std::string(1 + rng() % 3, "[{\"\\:,0e-"[rng() % 9])); break;
                case 3: text.resize(at); break;
            }
            // A cut at 0 or an erase can leave nothing, and the next round's rng() % text.size()
            // would then divide by zero.
            if (text.empty()) text = "{";
        }
        auto r = JsonNode::Parse(text);
        if (!r) continue;
        ++parsed;
        float sum = r.node["bpm"].AsFloat();
        for (const auto& seg : r.node["track_1"].Elements())
            for (const auto& row : seg["notes"].Elements())
                for (const auto& g : row.Elements()) {
                    sum += g["start_time"].AsFloat() + static_cast<float>(g["note_id"].AsInt());
                    sum += g["mustHitSection"].AsBool() ? 1.0f : 0.0f;
                    sum += static_cast<float>(g["note_tag"].ToJson().size() + g["extra_notes"].Count());
                }
        // NaN carries through additions, so one check at the end covers each float read above.
        EXPECT_FALSE(std::isnan(sum));
    }
    // If no copy parsed, the reads above would never have run and the test would prove nothing.
    EXPECT_GT(parsed, 0);
}

// ---- records ---------------------------------------------------------------------------

namespace records {

struct Banner {
    std::string id;
    std::string imageUrl;
    int priority = 0;
    bool isSupport = false;
};
// The order of names here is the order of members in the written text. A new field has to be added
// to this list as well as to the struct, or it is neither written nor read.
NF_JSON_RECORD(Banner, id, imageUrl, priority, isSupport)

struct Collection {
    // A record inside a list: errors found in it carry the whole path, such as
    // banners[0].priority.
    std::vector<Banner> banners;
    std::vector<std::string> bannerOrders;
    // Because this default is not empty, the tests can tell a kept value from one that was
    // cleared.
    std::string savedDate = "01/02/2026 10:00";
};
NF_JSON_RECORD(Collection, banners, bannerOrders, savedDate)

struct BaseRequest {
    std::string deviceId;
    std::string gamePackageId;
};
NF_JSON_RECORD(BaseRequest, deviceId, gamePackageId)

struct FollowUs : BaseRequest {
    std::string os = "android";
    // Must be written as 0.8, without the extra digits that 0.8f has as a double.
    float rating = 0.8f;
    // Written as null while unset, rather than left out of the object.
    std::optional<int> week;
};
// The base record's fields come first, so deviceId and gamePackageId stand before os.
NF_JSON_RECORD_DERIVED(FollowUs, BaseRequest, os, rating, week)

}  // namespace records

TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
    records::FollowUs f;
    f.deviceId = "d-1";
    f.gamePackageId = "com.example.game";
    EXPECT_EQ(nf::json::ToJsonText(f),
              R"({"deviceId":"d-1","gamePackageId":"com.example.game","os":"android","rating":0.8,"week":null})");

    records::Collection c;
    // The braces fill Banner by position, so reordering its fields changes what this line means.
    c.banners.push_back({"b1", "https://x/1.png", 2, true});
    c.bannerOrders = {"b1", "b\"2"};
    EXPECT_EQ(nf::json::ToJsonText(c),
              R"({"banners":[{"id":"b1","imageUrl":"https://x/1.png","priority":2,"isSupport":true}],)"
              R"("bannerOrders":["b1","b\"2"],"savedDate":"01/02/2026 10:00"})");

    // Broken UTF-8 in a field is replaced, not thrown about.
    records::Banner broken{"id\xFF", "", 0, false};
    // The lone byte FF becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    EXPECT_EQ(nf::json::ToJsonText(broken), "{\"id\":\"id\xEF\xBF\xBD\",\"imageUrl\":\"\",\"priority\":0,\"isSupport\":false}");

    // And reads back to the same record.
    auto back = nf::json::ParseRecord<records::Collection>(nf::json::ToJsonText(c));
    // ASSERT leaves the test here when nothing was read, because the next line dereferences the
    // result.
    ASSERT_TRUE(back);
    // The records have no equality operator, so they are compared through their text.
    EXPECT_EQ(nf::json::ToJsonText(*back), nf::json::ToJsonText(c));
}

// Records are stricter than the As methods of JsonNode: the JSON type has to fit the field. An int
// refuses "3" and 2.5 but takes 3.0 as 3, a bool refuses 1, and null leaves the field as it was.
TEST(JsonRecord, ReadingCaseTable) {
    struct Case {
        const char* json;
        bool ok;
        const char* resultOrError;  // the record written back, or a part of the error
    };
    const Case cases[] = {
        // Missing members keep what the record held; unknown members are ignored.
        {R"({})", true, R"({"banners":[],"bannerOrders":[],"savedDate":"01/02/2026 10:00"})"},
        {R"({"extra":1,"bannerOrders":["a"]})", true, R"({"banners":[],"bannerOrders":["a"],"savedDate":"01/02/2026 10:00"})"},
        {R"({"savedDate":null})", true, R"({"banners":[],"bannerOrders":[],"savedDate":"01/02/2026 10:00"})"},
        {R"({"banners":[{"id":"x","priority":3.0}]})", true,
         R"({"banners":[{"id":"x","imageUrl":"","priority":3,"isSupport":false}],"bannerOrders":[],"savedDate":"01/02/2026 10:00"})"},
        // Wrong shapes fail as a whole, naming the member.
        {R"({"banners":[{"id":"x","priority":"3"}]})", false, "banners[0].priority: expected a whole number"},
        {R"({"banners":[{"priority":2.5}]})", false, "banners[0].priority: expected a whole number"},
        {R"({"banners":[{"priority":1e30}]})", false, "number out of range"},
        {R"({"banners":[{"isSupport":1}]})", false, "banners[0].isSupport: expected true or false"},
        {R"({"banners":{}})", false, "banners: expected an array"},
        {R"({"savedDate":5})", false, "savedDate: expected a string"},
        {R"([1,2])", false, "expected an object"},
        {R"({"banners":[)", false, "JSON parse error"},
        {"", false, "JSON parse error"},
    };
    for (const auto& c : cases) {
        records::Collection rec;
        rec.bannerOrders = {};
        // Fills a record the caller already holds, which is why earlier contents matter;
        // ParseRecord returns a new one.
        auto r = nf::json::FromJsonText(c.json, rec);
        EXPECT_EQ(r.ok(), c.ok) << c.json << " " << r.error;
        if (c.ok) {
            EXPECT_EQ(nf::json::ToJsonText(rec), c.resultOrError) << c.json;
        } else {
            // Looks for a part of the message only, so wording around it, such as the parser's
            // details, may vary.
            EXPECT_NE(r.error.find(c.resultOrError), std::string::npos) << c.json << " -> " << r.error;
            // A failed read leaves the record as it was.
            EXPECT_EQ(nf::json::ToJsonText(rec), R"({"banners":[],"bannerOrders":[],"savedDate":"01/02/2026 10:00"})");
        }
    }
    std::string error;
    // The result is empty on failure and the reason goes to error. The pointer is optional, as the
    // round trip in the test before shows.
    EXPECT_FALSE(nf::json::ParseRecord<records::Banner>("{oops", &error));
    EXPECT_NE(error.find("JSON parse error"), std::string::npos);
}
