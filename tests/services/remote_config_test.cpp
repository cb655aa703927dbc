/*
 * Checks how remote values become game constants: texts arrive from a data file, a server or the
 * test itself, are stored as they came in the preferences, and are converted to the type of their
 * constant. The values, the constants and the preferences all outlive a harness, so the tests
 * reset them by hand and imitate a new process by reopening the same preferences file. Creating
 * the configuration component applies cached texts at once, and a later step applies the loaded
 * values and sets isLoad.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <variant>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/remote_limits.hpp"
#include "platform/remote_values.hpp"
#include "services/remote_config.hpp"
#include "services/service_settings.hpp"
#include "support/loopback_server.hpp"
#include "support/prefs_fixture.hpp"

namespace nf::test {
namespace {

using C = GameConstants;
using Value = std::variant<int, float, std::string, ColorRGBA>;
using analytics::RemoteValues;

// One key's expectations: its built-in value, a text that converts, the value this gives, and a
// text that must be turned down.
struct KeyCase {
    const char* key;
    Value def;
    const char* good;
    Value after;
    const char* bad;   // nullptr for text keys: every text applies
};

// Takes channels from 0 to 255 and scales them to 0 to 1. The alpha of #FF000080 is hexadecimal
// 80, which is 128, or about 0.502.
ColorRGBA Rgb(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// The loader's 66 keys in the order it applies them, with their built-in defaults.
std::vector<KeyCase> LoaderCases() {
    // The helpers fix the bad text by type: a fraction is no whole number, and a word is no float.
    // Text keys have none, and their good text is also the expected value. The row order matters,
    // because the test compares it with the loader's by index. The text " 3 " for NUMREVIVAL shows
    // that spaces around a number are accepted.
    auto I = [](const char* k, int d, const char* g, int a) { return KeyCase{k, d, g, a, "12.5"}; };
    auto F = [](const char* k, float d, const char* g, float a) { return KeyCase{k, d, g, a, "fast"}; };
    auto S = [](const char* k, const char* d, const char* g) { return KeyCase{k, std::string(d), g, std::string(g), nullptr}; };
    return {
        {"maColor", Rgb(160, 221, 255), "#FF000080", Rgb(255, 0, 0, 128), "#12"},
        I("NATUSONG", 3, "4", 4), I("NSTUSONG", 3, "5", 5), I("NTPGCSADS", 0, "3", 3), I("TBTAVIDEO", 5, "8", 8),
        I("TBTAVIDEO2", 60, "90", 90), I("TPGSCSA", 2, "1", 1), I("MAXHEL", 30, "40", 40), I("MAXHLNC", 3, "4", 4),
        I("HINSAM", 1, "2", 2), I("HDCSAM", 2, "3", 3), I("ISOPNINTU", 1, "0", 0), I("ISSHADSPU", 1, "0", 0),
        I("ISSHOWCHAR", 1, "0", 0), I("ISBINGAME", 0, "1", 1), I("ISUSEBSER", 0, "1", 1), I("NUMBCFCHAR", 4, "8", 8),
        I("MAXWSIGAME", 100000, "7", 7), I("ISSHCHSELEC", 1, "0", 0), I("ISCLLAPI", 0, "1", 1),
        I("SDWEEKSRT", 123456789, "213", 213), I("CTSBTCHPL", 16, "8", 8), I("NUMLVSBING", 20, "10", 10),
        I("NUMREVIVAL", 2, " 3 ", 3), I("REPLDLGTYPE", 1, "0", 0), I("ISGBANNERFU", 0, "1", 1), I("DGDMODE", 1, "2", 2),
        F("DBSPEED", 6.25f, "7.5", 7.5f), F("DBSIZE", 1.6f, "0.3", 0.3f), F("DTPMUSIC", 0.05f, "0.1", 0.1f),
        F("DTCDEF", 0.175f, "0.2", 0.2f), F("MINTCF", 1.0f, "2", 2.0f), F("MINDCF", 1.0f, "1.5", 1.5f),
        F("OBOXT", 1.5f, "2.5", 2.5f), F("LINEPOSY", -2.9f, "-3", -3.0f), F("PLINEPOSY", 3.8f, "4", 4.0f),
        F("MINTSOAMN", 0.5f, "0.25", 0.25f), F("MAXMTTAREA", 2.0f, "3", 3.0f), I("TIMEPGFR", 3, "5", 5),
        I("TIMEPSFR", 10, "12", 12), F("TIMEUDAR", 3.0f, "4", 4.0f), F("TIMEMRBAR", 2.0f, "1", 1.0f),
        S("COUNTRYNCA", "CN", "VN,CN"), I("TBNAAAOA", 10, "20", 20), I("TIMEWLAOA", 5, "3", 3),
        F("TIMEB2NCI", 0.01f, "0.02", 0.02f), I("CUSWPSM", 0, "1", 1), I("UNAB", 0, "1", 1),
        F("TVDBSPEED", 5.0f, "4.5", 4.5f), F("TVLINEPY", 4.2f, "4", 4.0f), F("TVMINTCF", 0.5f, "0.25", 0.25f),
        F("TVMINDCF", 0.5f, "0.75", 0.75f), I("TVMUW", 0, "2", 2), I("NUMUW", 0, "3", 3), I("CHMUW", 0, "1", 1),
        I("IGTSGIFT", 1, "0", 0), I("NTSAOD", 1, "2", 2), I("PLMUW", 0, "4", 4), I("SGMUW", 0, "5", 5),
        I("OMNIW", 6, "7", 7), S("UNLOCKCID", "hero,Brasko,Gorvane", "hero"), I("CTMUW", -1, "0", 0),
        S("CSDISU", "https://chat.notefall.example/invite", "https://chat.example/x"),
        S("CSFBU", "https://social.notefall.example/notefall", "https://social.example/y"), S("CSTTU", "", "https://v.example"),
        S("CSYTU", "https://video.notefall.example/notefall", "https://video.example/z"),
    };
}

// The lookup yields a pointer to the constant in one of several types, and visit copies the value
// out. An unknown key records a failure and returns 0 instead of reading an empty optional.
Value Read(const char* key) {
    auto field = C::FieldOfRemoteKey(key);
    EXPECT_TRUE(field) << key;
    if (!field) return 0;
    return std::visit([](auto* p) -> Value { return *p; }, *field);
}

void ExpectValue(const Value& got, const Value& want, const std::string& where) {
    // The types are compared first: an int 3 must not pass for a float 3, and std::get below would
    // throw on a mismatch. A failed ASSERT leaves this helper, and the calling test goes on.
    ASSERT_EQ(got.index(), want.index()) << where;
    if (auto* f = std::get_if<float>(&want)) EXPECT_FLOAT_EQ(std::get<float>(got), *f) << where;
    else if (auto* c = std::get_if<ColorRGBA>(&want)) {
        // Channels are compared with a small tolerance, since they come out of a division by 255.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::get<ColorRGBA>(got)[i], (*c)[i], 1e-6f) << where;
    } else EXPECT_EQ(got, want) << where;
}

class RemoteConfigTest : public FreshPrefsTest {
protected:
    void SetUp() override {
        FreshPrefsTest::SetUp();
        // The values are a process-wide singleton and may still hold what an earlier test loaded.
        RemoteValues::Instance().Reset();
    }
    void TearDown() override {
        RemoteValues::Instance().Reset();
        FreshPrefsTest::TearDown();
    }
    // A fresh process on the same preferences file: constants at their defaults, no values.
    void Restart() {
        // The file is closed before it is opened again, so what follows is read back from disk.
        // Call this with no harness alive, as the three-run test does by giving each run its own
        // block.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        RemoteValues::Instance().Reset();
        C::ResetToDefaults();
    }
};

TEST_F(RemoteConfigTest, EveryLoaderKeyHasItsTypeDefaultValidAndBadText) {
    HeadlessHarness h;
    const auto cases = LoaderCases();
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(cases.size(), RemoteConfig::LoaderKeys().size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const KeyCase& c = cases[i];
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(RemoteConfig::LoaderKeys()[i].key, c.key);   // the loader's order
        // Both the constants and the cache are cleared, so the value read next is the built-in one
        // and not a leftover of the previous key.
        C::ResetToDefaults();
        PlayerPrefs::DeleteAll();
        ExpectValue(Read(c.key), c.def, "default");
        ASSERT_TRUE(RemoteValues::Instance().LoadFromText(nlohmann::json{{c.key, c.good}}.dump(), "test"));
        RemoteConfig::LoadNewConfig();
        ExpectValue(Read(c.key), c.after, "after a valid text");
        // The cache keeps the raw text and not the converted value, so NUMREVIVAL is stored as " 3
        // " with its spaces.
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.good);

        if (!c.bad) continue;
        // Only the constants go back to their defaults here; the preferences still hold the good
        // text from above. Finding the default after the load shows that a bad text neither
        // applies nor falls back to the cached one.
        C::ResetToDefaults();
        LogCapture log;
        ASSERT_TRUE(RemoteValues::Instance().LoadFromText(nlohmann::json{{c.key, c.bad}}.dump(), "test"));
        RemoteConfig::LoadNewConfig();
        ExpectValue(Read(c.key), c.def, "after a bad text");
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.bad);   // the cache holds what came
        EXPECT_FALSE(log.contains(c.key + std::string(" ="))) << "a bad text is not logged as applied";
    }
}

TEST_F(RemoteConfigTest, RemoteOnlyKeysApplyAfterTheLoaderKeys) {
    HeadlessHarness h;
    ASSERT_TRUE(RemoteValues::Instance().LoadFromText(
        R"({"disColor":"#00FF00","brColor":"#0000FF","buColor":"red","daColor":"#FFFFFF",
            "MNBGEN":"9","NTPGCSRATE":"4","MTSMN":"0.5","MTMNCL":"0.25"})",
        "test"));
    RemoteConfig::LoadNewConfig();
    ExpectValue(C::DIS_COLOR, Rgb(0, 255, 0), "disColor");
    ExpectValue(C::BR_COLOR, Rgb(0, 0, 255), "brColor");
    // The value sent was the word red, so colour names are accepted as well as hexadecimal forms.
    ExpectValue(C::BU_COLOR, Rgb(255, 0, 0), "buColor");
    ExpectValue(C::DA_COLOR, Rgb(255, 255, 255), "daColor");
    EXPECT_EQ(C::MNBGEN, 9);
    EXPECT_EQ(C::NTPGCSRATE, 4);
    EXPECT_FLOAT_EQ(C::MTSMN, 0.5f);
    EXPECT_FLOAT_EQ(C::MTMNCL, 0.25f);
    // The two-player and tile-hopping keys are read under their loader spellings; the older
    // names reach the same constants.
    ASSERT_TRUE(RemoteValues::Instance().LoadFromText(R"({"TFMUW":"7","TVMUW":"2","THMUW":"8","PLMUW":"3"})", "test"));
    RemoteConfig::LoadNewConfig();
    // Both spellings were sent with different numbers, 7 and 2 here and 8 and 3 on the next line.
    // The number sent under the loader's spelling is the one that stays.
    EXPECT_EQ(C::TFMUW, 2);
    EXPECT_EQ(C::THMUW, 3);
}

TEST_F(RemoteConfigTest, ThreeRunsOnOnePreferencesFile) {
    {   // run 1: the server says 10
        HeadlessHarness h;
        // Created before the values are loaded, so the constant is still 20 on the next line. The
        // step after loading is what brings in the 10.
        RemoteConfig* rc = RemoteConfig::Create();
        EXPECT_EQ(C::NUMLVSBING, 20);
        ASSERT_TRUE(RemoteValues::Instance().LoadFromText(R"({"NUMLVSBING":"10"})", "server"));
        h.Step();
        EXPECT_TRUE(rc->isLoad);
        EXPECT_EQ(C::NUMLVSBING, 10);
        EXPECT_EQ(PlayerPrefs::GetString("NUMLVSBING"), "10");
    }
    Restart();
    {   // run 2: the cache applies at the wake; the key is gone from the server
        HeadlessHarness h;
        RemoteConfig* rc = RemoteConfig::Create();
        // The cached 10 is in place as soon as Create returns, before any step, while isLoad stays
        // false until the server's values are applied.
        EXPECT_EQ(C::NUMLVSBING, 10);
        EXPECT_FALSE(rc->isLoad);
        ASSERT_TRUE(RemoteValues::Instance().LoadFromText("{}", "server"));
        h.Step();
        EXPECT_TRUE(rc->isLoad);
        // An absent key leaves the constant alone for the rest of this run but overwrites the
        // cached text with an empty one. The effect therefore shows a run later, when the constant
        // is back at 20.
        EXPECT_EQ(C::NUMLVSBING, 10);
        // The fallback "unset" separates a stored empty text from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetString("NUMLVSBING", "unset"), "");
    }
    Restart();
    {   // run 3: the built-in value
        HeadlessHarness h;
        RemoteConfig::Create();
        EXPECT_EQ(C::NUMLVSBING, 20);
    }
}

// No values are loaded in this test, so isLoad must stay false however often the harness steps.
// The cache goes through the same conversion as remote texts: "3" applies, while "three" leaves
// the built-in 2.
TEST_F(RemoteConfigTest, OfflineRunsUseTheCacheOrTheDefaults) {
    struct Case {
        const char* name;
        const char* cachedRevivals;   // nullptr: an empty cache
        int revivals;
    } cases[] = {{"first run offline", nullptr, 2}, {"a cached 3 before the values are ready", "3", 3},
                 {"a cached text that is no number", "three", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        // Written before the component is created, because the cache is applied during Create.
        if (c.cachedRevivals) PlayerPrefs::SetString("NUMREVIVAL", c.cachedRevivals);
        HeadlessHarness h;
        RemoteConfig* rc = RemoteConfig::Create();
        int raised = 0;
        // Create has already applied the cache by now, so a listener added here hears nothing
        // until values are loaded.
        rc->AddOnRemoteConfigLoad([&] { ++raised; });
        h.Step(5);
        EXPECT_FALSE(rc->isLoad);
        EXPECT_EQ(C::NUMREVIVAL, c.revivals);
        EXPECT_EQ(raised, 0);   // added after the wake's application
        EXPECT_EQ(PlayerPrefs::HasKey("DBSPEED"), false);   // nothing is cached while offline
    }
}

TEST_F(RemoteConfigTest, LookupRules) {
    HeadlessHarness h;
    ASSERT_TRUE(RemoteValues::Instance().LoadFromText(R"({"ABCDEFGHIJKLM":"x","OBOXT":"1.75"})", "test"));
    {
        LogCapture log;
        // A key of 13 letters is still looked up and answered; the length brings a log message and
        // no refusal. Twelve letters is the longest that stays silent.
        EXPECT_EQ(RemoteConfig::GetRemoteString("ABCDEFGHIJKLM"), "x");
        EXPECT_TRUE(log.contains(RemoteConfig::kKeyTooLongLog));
        // A second capture is needed because the first one already holds the message.
        LogCapture twelve;
        RemoteConfig::GetRemoteString("ABCDEFGHIJKL");
        EXPECT_FALSE(twelve.contains(RemoteConfig::kKeyTooLongLog));
    }
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteFloat("OBOXT", 0), 1.75f);
    // With this flag set the lookup gives 2.5 and not the 1.75 loaded above. The flag is static,
    // so it is cleared again before the next lookups.
    RemoteConfig::inEditor = true;
    EXPECT_EQ(RemoteConfig::GetRemoteString("OBOXT"), "2.5");
    RemoteConfig::inEditor = false;
    // The caller's fallback 7 is returned but not stored; the cache gets an empty text instead.
    EXPECT_EQ(RemoteConfig::GetRemoteInt("MISSING", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("MISSING", "unset"), "");   // a missing key caches ""
    // A second instance removes itself and leaves the first in place.
    RemoteConfig* first = RemoteConfig::Create();
    SceneObject::Create("Another")->AddComponent<RemoteConfig>();
    // The duplicate is given a step to remove itself before the shared instance is checked.
    h.Step();
    EXPECT_EQ(RemoteConfig::ins(), first);
}

TEST_F(RemoteConfigTest, ValuesFromTheDataFileAndFromALoopbackServer) {
    // Guards the answer and the status, which the route reads on the server's thread while the
    // loop changes them.
    std::mutex mutex;
    std::string answer;
    int status = 200;
    HttpLoopback server;   // after what its route reads
    server.server().Get("/remote-values", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        res.status = status;
        res.set_content(answer, "application/json");
    });
    server.Start();
    // The rows that read a file leave the server's body empty, so a 44 in the first row can only
    // have come from the file. Rows without a file get their values, or their error, from the
    // server.
    struct Case {
        const char* name;
        const char* file;   // the data-folder file, or nullptr for the server
        std::string body;
        int status;
        bool loads;
        const char* log;
    } cases[] = {
        {"the data file", "{\"MAXHEL\":\"44\"}", "", 200, true, nullptr},
        {"a data file that is no object", "[1,2]", "", 200, false, "is not a JSON object"},
        {"a data file that is garbage", "MAXHEL=44", "", 200, false, "is not a JSON object"},
        {"a data file over the cap", nullptr, "", 200, false, nullptr},
        {"the server", nullptr, "{\"MAXHEL\":\"44\"}", 200, true, nullptr},
        {"a server error", nullptr, "{\"MAXHEL\":\"44\"}", 500, false, "HTTP 500"},
        {"a server answer over the cap", nullptr, std::string(RemoteConfig::kMaxValuesBytes + 10, ' '), 200, false,
         "remote values server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        RemoteValues::Instance().Reset();
        HeadlessHarness h;
        // Points the data folder at the fixture's own directory, so the values file written below
        // is the one the component finds.
        files::SetPersistentDataPath(dir);
        const auto file = dir / RemoteConfig::kValuesFileName;
        // A file left over from another row would be read in place of the server's answer.
        std::filesystem::remove(file);
        // This row is known by its name because its content is built from the size limit:
        // kMaxValuesBytes digits plus the JSON around them always exceed it.
        const bool bigFile = std::string(c.name) == "a data file over the cap";
        if (c.file || bigFile) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the component looks for the file.
            std::ofstream(file) << (bigFile ? "{\"MAXHEL\":\"" + std::string(RemoteConfig::kMaxValuesBytes, '4') + "\"}"
                                            : std::string(c.file));
        }
        ServiceSettings s;
        s.remoteValuesUrl = server.url("/remote-values");
        ServiceSettings::Set(s);
        {
            std::lock_guard lock(mutex);
            answer = c.body;
            status = c.status;
        }
        LogCapture log;
        RemoteConfig* rc = RemoteConfig::Create();
        // Rows that load stop as soon as isLoad is set, with 10 seconds as the limit. The others
        // have nothing to wait for and run for one second.
        StepUntil(h, [&] { return rc->isLoad; }, c.loads ? 10 : 1);
        EXPECT_EQ(rc->isLoad, c.loads);
        // The built-in value is 30, so a failed source must leave that number in place and not a
        // zero.
        EXPECT_EQ(C::MAXHEL, c.loads ? 44 : 30);
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log));
        }
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// The loader takes any number as it comes; the readers that index or compare with it keep
// the rules sound.
TEST_F(RemoteConfigTest, HostileValuesReachOnlyGuardedReaders) {
    // Feeds the loader numbers outside their useful range and then asks the reading functions for
    // their results. The constants may hold such numbers, so code that indexes or counts with them
    // has to go through those functions and not read the constants directly.
    HeadlessHarness h;
    ASSERT_TRUE(RemoteValues::Instance().LoadFromText(
        R"({"DGDMODE":"7","NUMREVIVAL":"-5","TIMEPSFR":"-1","MAXWSIGAME":"-9","SGMUW":"-40",
            "TBTAVIDEO":"-100","TBTAVIDEO2":"2147483647","NTPGCSADS":"2147483648","REPLDLGTYPE":"9"})",
        "test"));
    // Starts before the load, so it covers messages from the loader as well as from the readers
    // called below.
    LogCapture log;
    RemoteConfig::LoadNewConfig();
    EXPECT_EQ(C::DGDMODE, 7);                      // taken as it came ...
    EXPECT_EQ(ProgressionLimits::DefaultDifficulty(), 2);   // ... and clamped where it is read
    // NUMREVIVAL came in as -5; a negative count is read as none.
    EXPECT_EQ(RevivalLimits::MaxRevivals(), 0);
    EXPECT_FLOAT_EQ(RevivalLimits::FreeSongTime(), 0.0f);
    EXPECT_EQ(ProgressionLimits::MaxWeekInGame(), 0);
    // An unlock week of -40 is read as open from the start, so a nonsense number does not lock the
    // content away.
    EXPECT_EQ(ProgressionLimits::UnlockWeek("SGMUW", C::SGMUW), ProgressionLimits::kOpenFromStartWeek);
    EXPECT_EQ(RevivalLimits::DialogType(), 1);
    // 2147483648 is one more than a 32-bit int can hold, so it is turned down as a bad text and
    // the built-in 0 stays. TBTAVIDEO2 was sent the largest number that still fits.
    EXPECT_EQ(C::NTPGCSADS, 0);                    // past the int range: not a number, kept
    EXPECT_TRUE(log.contains("DGDMODE 7 is out of range"));
}

}  // namespace
}  // namespace nf::test
