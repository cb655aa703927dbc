/*
 * Checks the game's tunable constants: their built-in defaults, the remote texts that may replace
 * them, and the parsers and lookups built on them. One table pairs each remote key with its field,
 * default, an accepted text and a rejected one, and a single test drives every row through the
 * same reset, apply and compare cycle. The constants are static and shared, so tests reset them
 * between steps, while the fixture resets process state around each test. The remaining tests
 * cover number and colour parsing, locale independence, aliases, unlock prices and week order.
 */
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale>
#include <set>
#include <variant>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation_fixture.hpp"

namespace nf::test {
namespace {

using C = GameConstants;
using Field = std::variant<int*, float*, std::string*, ColorRGBA*>;
using Value = std::variant<int, float, std::string, ColorRGBA>;

// One row of the remote key table. The field is a pointer to a static constant, so reading it
// gives the current value. The default and the expected value must hold the variant alternative
// that matches the pointer, or ExpectValue stops at its index check.
struct RemoteCase {
    const char* key;
    Field field;
    Value def;         // built-in default
    const char* good;  // a text the field takes
    Value after;       // the field's value after good
    const char* bad;   // a text the field ignores (nullptr: text fields take anything)
};

// The rejected text is a fraction, so an integer field must ignore "12.5" altogether instead of
// cutting it to 12.
RemoteCase I(const char* key, int* f, int def, const char* good, int after) {
    return {key, f, def, good, after, "12.5"};
}
// The rejected text uses a decimal comma: "1,5" must leave the field alone, not become 1 or 15.
RemoteCase F(const char* key, float* f, float def, const char* good, float after) {
    return {key, f, def, good, after, "1,5"};
}
// The null bad text selects the other branch of the table test, where even an empty text counts as
// a valid value.
RemoteCase T(const char* key, std::string* f, std::string def) {
    return {key, f, std::move(def), "remote text", std::string("remote text"), nullptr};
}
// The last two hex digits are alpha: 0x80 is 128, so the expected component is 128 / 255, about
// 0.502.
RemoteCase K(const char* key, ColorRGBA* f, ColorRGBA def) {
    return {key, f, def, "#FF000080", ColorRGBA{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}, "not-a-colour"};
}

// Copies the current value out, so a later reset cannot change what was read. The explicit return
// type is required because the visitor must return the same type for all four pointer kinds.
Value Read(const Field& f) {
    return std::visit([](auto* p) -> Value { return *p; }, f);
}

// The index check comes first and is fatal because std::get on another alternative would throw.
// ASSERT_EQ leaves only this helper, so the calling test goes on to its next step. Floats compare
// with FLOAT_EQ's small tolerance, integers and strings exactly.
void ExpectValue(const Value& got, const Value& want, const char* key, const char* when) {
    ASSERT_EQ(got.index(), want.index()) << key << " " << when;
    if (auto* g = std::get_if<float>(&got)) {
        EXPECT_FLOAT_EQ(*g, std::get<float>(want)) << key << " " << when;
    } else if (auto* c = std::get_if<ColorRGBA>(&got)) {
        const ColorRGBA& w = std::get<ColorRGBA>(want);
        // The wider tolerance is needed because some expected colours are written with only six
        // decimals.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR((*c)[i], w[i], 1e-5f) << key << " " << when << " component " << i;
    } else {
        EXPECT_EQ(got, want) << key << " " << when;
    }
}

const ColorRGBA kMain{160.0f / 255, 221.0f / 255, 1.0f, 1.0f};
const ColorRGBA kDis{107.0f / 255, 107.0f / 255, 107.0f / 255, 1.0f};
// Components above 1 are intended to survive unclamped. In units of 1/255 this is kMain plus (140,
// 70, 110): 160 + 140 = 300, and 300 / 255 = 1.176471. kDa is kMain minus the same amounts: 160 -
// 140 = 20, and 20 / 255 = 0.078431.
const ColorRGBA kBr{1.176471f, 1.141177f, 1.431373f, 1.0f};
const ColorRGBA kBu{0, 0, 0, 1};
const ColorRGBA kDa{0.078431f, 0.592157f, 0.568627f, 1.0f};

// Every accepted text yields a value different from the default, so a key that is silently ignored
// cannot pass. Keep that property when adding a row.
std::vector<RemoteCase> RemoteCases() {
    return {
        F("DBSIZE", &C::BOX_SIZE, 1.6f, "2.5", 2.5f),
        F("DBSPEED", &C::BOX_SPEED_BASE, 6.25f, "7", 7.0f),
        F("TVDBSPEED", &C::TWO_PLAYER_BOX_SPEED_BASE, 5.0f, "4.5", 4.5f),
        F("MAXMTTAREA", &C::MAX_TOUCH_AREA_SCALE, 2.0f, "3.25", 3.25f),
        F("OBOXT", &C::BOX_TOUCH_TOLERANCE, 1.5f, "1.25", 1.25f),
        F("LINEPOSY", &C::TAP_AREA_Y, -2.9f, "-3.1", -3.1f),
        F("PLINEPOSY", &C::UPPER_TAP_AREA_Y, 3.8f, "3.5", 3.5f),
        F("TVLINEPY", &C::TWO_PLAYER_TAP_AREA_Y, 4.2f, "4", 4.0f),
        I("MAXHLNC", &C::MAX_LONG_NOTE_LENGTH, 3, "5", 5),
        F("DTPMUSIC", &C::MUSIC_DELAY_TIME, 0.05f, "0.1", 0.1f),
        F("DTCDEF", &C::NOTE_DELAY_TIME, 0.175f, "0.2", 0.2f),
        F("MINTSOAMN", &C::MIN_OPPONENT_NOTE_GAP, 0.5f, "0.75", 0.75f),
        F("TIMEB2NCI", &C::MIN_LANE_NOTE_GAP, 0.01f, "0.02", 0.02f),
        I("CTSBTCHPL", &C::GENERATED_NOTES_PER_TURN, 16, "8", 8),
        I("ISOPNINTU", &C::SHOW_TUTORIAL_OPPONENT_NOTES, 1, "0", 0),
        F("MINTCF", &C::MIN_FOCUS_CHANGE_TIME, 1.0f, "2", 2.0f),
        F("MINDCF", &C::MIN_FOCUS_CHANGE_DISTANCE, 1.0f, "1.5", 1.5f),
        F("TVMINTCF", &C::TWO_PLAYER_MIN_FOCUS_CHANGE_TIME, 0.5f, "0.25", 0.25f),
        F("TVMINDCF", &C::TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE, 0.5f, "0.75", 0.75f),
        I("NUMBCFCHAR", &C::FOCUS_CHANGE_BEATS, 4, "8", 8),
        I("MAXHEL", &C::DEFAULT_MAX_HEALTH, 30, "40", 40),
        I("HINSAM", &C::HEALTH_INCREASE_FACTOR, 1, "2", 2),
        I("HDCSAM", &C::HEALTH_DECREASE_FACTOR, 2, "3", 3),
        I("ISSHOWCHAR", &C::SHOW_CHARACTERS, 1, "0", 0),
        I("OMNIW", &C::LANE_PITCH_STEP, 6, "4", 4),
        I("DGDMODE", &C::DEFAULT_DIFFICULTY, 1, "2", 2),
        I("NUMREVIVAL", &C::MAX_REVIVALS, 2, "3", 3),
        I("TIMEPGFR", &C::FREE_REVIVAL_GAME_COUNT, 3, "5", 5),
        I("TIMEPSFR", &C::FREE_REVIVAL_SONG_TIME, 10, "15", 15),
        F("TIMEUDAR", &C::REVIVAL_GRACE_TIME, 3.0f, "2.5", 2.5f),
        F("TIMEMRBAR", &C::REVIVAL_REWIND_TIME, 2.0f, "1.5", 1.5f),
        I("REPLDLGTYPE", &C::REPLAY_DIALOG_TYPE, 1, "0", 0),
        I("NTPGCSADS", &C::INTERSTITIAL_MIN_SONG_PLAYS, 0, "2", 2),
        I("TBTAVIDEO", &C::INTERSTITIAL_GAP_MAIN, 5, "10", 10),
        I("TBTAVIDEO2", &C::INTERSTITIAL_GAP, 60, "90", 90),
        I("TPGSCSA", &C::AD_FREE_GAME_PLAYS, 2, "4", 4),
        I("ISBINGAME", &C::BANNER_IN_GAME, 0, "1", 1),
        I("NUMLVSBING", &C::BANNER_MIN_SONG_PLAYS, 20, "30", 30),
        I("TBNAAAOA", &C::APP_OPEN_AD_GAP, 10, "20", 20),
        I("TIMEWLAOA", &C::APP_OPEN_AD_WAIT, 5, "3", 3),
        I("NTSAOD", &C::APP_OPEN_AD_MAX_SHOWS, 1, "2", 2),
        I("ISSHADSPU", &C::SHOW_PROMOTION_BANNERS, 1, "0", 0),
        I("UNAB", &C::USE_REMOTE_BANNER_LIST, 0, "1", 1),
        I("NATUSONG", &C::DEFAULT_ADS_TO_UNLOCK_SONG, 3, "4", 4),
        I("NSTUSONG", &C::DEFAULT_STARS_TO_UNLOCK_SONG, 3, "2", 2),
        I("CUSWPSM", &C::UNLOCK_SONG_BY_STARS, 0, "1", 1),
        I("MAXWSIGAME", &C::MAX_WEEK_IN_GAME, 100000, "7", 7),
        I("SDWEEKSRT", &C::WEEK_ORDER, 123456789, "213", 213),
        I("TVMUW", &C::TWO_PLAYER_UNLOCK_WEEK, 0, "2", 2),
        I("NUMUW", &C::NOTE_UP_UNLOCK_WEEK, 0, "3", 3),
        I("CHMUW", &C::CHALLENGE_UNLOCK_WEEK, 0, "1", 1),
        I("PLMUW", &C::PAD_LEAPS_UNLOCK_WEEK, 0, "4", 4),
        I("SGMUW", &C::SHOOTING_UNLOCK_WEEK, 0, "5", 5),
        I("CTMUW", &C::CHARACTER_TEST_UNLOCK_WEEK, -1, "2", 2),
        I("ISSHCHSELEC", &C::SHOW_CHARACTER_SELECT, 1, "0", 0),
        I("IGTSGIFT", &C::FIRST_LAUNCH_STARTS_SONG, 1, "0", 0),
        T("UNLOCKCID", &C::DEFAULT_UNLOCKED_CHARACTERS, "hero,Brasko,Gorvane"),
        I("ISCLLAPI", &C::USE_ONLINE_SERVICES, 0, "1", 1),
        I("ISUSEBSER", &C::USE_BACKUP_SERVER, 0, "1", 1),
        T("COUNTRYNCA", &C::CONTACT_NOTICE_COUNTRIES, "CN"),
        T("CSDISU", &C::SUPPORT_CHAT_URL, "https://chat.notefall.example/invite"),
        T("CSFBU", &C::SUPPORT_SOCIAL_URL, "https://social.notefall.example/notefall"),
        T("CSTTU", &C::SUPPORT_SHORT_VIDEO_URL, ""),
        T("CSYTU", &C::SUPPORT_VIDEO_CHANNEL_URL, "https://video.notefall.example/notefall"),
        K("maColor", &C::MAIN_COLOR, kMain),
        K("disColor", &C::DIS_COLOR, kDis),
        K("brColor", &C::BR_COLOR, kBr),
        K("buColor", &C::BU_COLOR, kBu),
        K("daColor", &C::DA_COLOR, kDa),
        I("MNBGEN", &C::MNBGEN, 16, "12", 12),
        I("NTPGCSRATE", &C::NTPGCSRATE, 2, "3", 3),
        I("ISGBANNERFU", &C::ISGBANNERFU, 0, "1", 1),
        F("MTSMN", &C::MTSMN, 0.035f, "0.05", 0.05f),
        F("MTMNCL", &C::MTMNCL, 0.08f, "0.1", 0.1f),
    };
}

using GameConstantsTest = FoundationTest;

TEST_F(GameConstantsTest, EveryRemoteKeyHasItsTypeDefaultAndParsingRules) {
    const auto cases = RemoteCases();
    std::set<std::string> tableKeys;
    for (const auto& c : cases) tableKeys.insert(c.key);
    std::set<std::string> declared;
    for (const auto& k : C::RemoteKeys()) declared.insert(std::string(k.key));
    EXPECT_EQ(cases.size(), 74u);
    // Comparing whole sets works in both directions: a declared key without a row fails, and so
    // does a row whose key is not declared. A new key therefore needs a row here and a higher
    // count above.
    EXPECT_EQ(tableKeys, declared);

    for (const auto& c : cases) {
        // The constants are static, so without this reset a value applied for one step would be
        // taken for the default in the next.
        C::ResetToDefaults();
        ExpectValue(Read(c.field), c.def, c.key, "default");
        // The return value counts the fields that took a value, so one valid pair gives 1 and an
        // ignored text gives 0.
        EXPECT_EQ(C::ApplyRemoteValues({{c.key, c.good}}), 1) << c.key;
        ExpectValue(Read(c.field), c.after, c.key, "after a valid text");

        C::ResetToDefaults();
        if (c.bad) {
            // The capture lives in this block, so the message it finds belongs to this row's bad
            // text and not to an earlier row.
            LogCapture log;
            EXPECT_EQ(C::ApplyRemoteValues({{c.key, c.bad}}), 0) << c.key;
            ExpectValue(Read(c.field), c.def, c.key, "after a bad text");
            EXPECT_TRUE(log.contains(std::string("remote value of ") + c.key + " ignored")) << c.key;
            // For numbers and colours an empty text is just another unreadable one: it is not
            // counted and does not zero the field.
            EXPECT_EQ(C::ApplyRemoteValues({{c.key, ""}}), 0) << c.key;
            ExpectValue(Read(c.field), c.def, c.key, "after an empty text");
        } else {
            // A text field accepts the empty string and loses its default. For CSTTU the default
            // is already empty, so there only the count of 1 shows that the text was applied.
            EXPECT_EQ(C::ApplyRemoteValues({{c.key, ""}}), 1) << c.key;
            ExpectValue(Read(c.field), Value(std::string()), c.key, "after an empty text");
        }
        // A key without a value leaves the field alone.
        C::ResetToDefaults();
        EXPECT_EQ(C::ApplyRemoteValues({{"SOMETHINGELSE", c.good}}), 0);
        ExpectValue(Read(c.field), c.def, c.key, "without a value");
    }
}

TEST_F(GameConstantsTest, RemoteNumberTexts) {
    struct IntCase {
        const char* text;
        std::optional<int> want;
    };
    // Surrounding spaces and one leading plus are accepted, but the rest must be a plain decimal
    // integer. 2147483648 is one more than an int holds and must give no value instead of
    // wrapping, while -2147483648 just fits.
    const IntCase ints[] = {
        {"12", 12},   {" 7 ", 7},       {"+3", 3},          {"-4", -4},  {"12.5", std::nullopt},
        {"", std::nullopt}, {"1e3", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN},
        {"0x10", std::nullopt}, {"1,000", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& c : ints) EXPECT_EQ(ParseInvariantInt(c.text), c.want) << c.text;

    struct FloatCase {
        const char* text;
        std::optional<float> want;
    };
    // The whole text has to be consumed, so the trailing letter in "0.3f" spoils it. 1e39 is
    // beyond the largest float, about 3.4e38, and gives no value rather than infinity. NaN and
    // infinity are refused as well.
    const FloatCase floats[] = {
        {"0.3", 0.3f},        {"-2.9", -2.9f},         {"5", 5.0f},           {"1e-2", 0.01f},
        {" 1.5\t", 1.5f},     {"+0.5", 0.5f},          {"1,5", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"NaN", std::nullopt},  {"inf", std::nullopt}, {"1e39", std::nullopt},
        {"0.3f", std::nullopt},
    };
    for (const auto& c : floats) {
        auto got = ParseInvariantFloat(c.text);
        // This must be fatal: with a value on one side only, the comparison below would
        // dereference an empty optional.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.want) << c.text;
        }
    }
}

// A comma-decimal locale must not change how remote numbers read.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

// Makes a comma-decimal C locale current: an installed one, else one generated into the
// test's folder with localedef. False when neither works.
bool UseCommaDecimalCLocale(const std::filesystem::path& dir) {
    // A successful setlocale leaves that locale current, so the caller has to restore the C locale
    // afterwards.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) return true;
    const std::filesystem::path locales = dir / "locales";
    std::filesystem::create_directories(locales);
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // A missing localedef or a failed build gives a nonzero status; the caller then checks less
    // instead of failing.
    if (std::system(cmd.c_str()) != 0) return false;
    ::setenv("LOCPATH", locales.c_str(), 1);
    // LOCPATH has to be set before this call, since the C library consults it while looking up the
    // locale name.
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST_F(GameConstantsTest, NumbersParseTheSameUnderACommaDecimalLocale) {
    // The locale object owns the new facet and deletes it. A locale combined from a facet this way
    // has no name, so making it global does not touch the C locale; that is why the C locale is
    // switched separately below.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const bool cLocale = UseCommaDecimalCLocale(dir);
    if (cLocale) {
        // Confirms that the comma locale is really in force; otherwise the checks below would
        // prove nothing.
        EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);  // the locale-bound reader stops at the '.'
    }

    // Only the first pair counts. "1,5" stays refused even where the comma is the decimal sign,
    // and "1.000" is not an integer even where the dot groups thousands.
    EXPECT_EQ(C::ApplyRemoteValues({{"DBSIZE", "0.3"}, {"TIMEUDAR", "1,5"}, {"MAXHEL", "1.000"}}), 1);
    EXPECT_FLOAT_EQ(C::BOX_SIZE, 0.3f);
    EXPECT_FLOAT_EQ(C::REVIVAL_GRACE_TIME, 3.0f);
    EXPECT_EQ(C::DEFAULT_MAX_HEALTH, 30);
    EXPECT_EQ(ParseInvariantFloat("6.25"), 6.25f);

    // The checks above are non-fatal, so a failed one still reaches this restore. Skipping it
    // would leak the comma locale into later tests of the same process.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    std::locale::global(previous);
    if (!cLocale) {
        GTEST_LOG_(INFO) << "no comma-decimal C locale available; checked the C++ global locale only";
    }
}

TEST_F(GameConstantsTest, HtmlColours) {
    struct Case {
        const char* text;
        std::optional<ColorRGBA> want;
    };
    // Six hex digits imply alpha 1 and eight carry their own; four digits or a missing # are
    // refused. Names ignore case but must match entirely, so "reddish" does not pass as "red".
    const Case cases[] = {
        {"#FF000080", ColorRGBA{1, 0, 0, 128.0f / 255}},
        {"#00ff00", ColorRGBA{0, 1, 0, 1}},
        {"red", ColorRGBA{1, 0, 0, 1}},
        {"White", ColorRGBA{1, 1, 1, 1}},
        {"#FF00", std::nullopt},
        {"#GG0000", std::nullopt},
        {"FF0000", std::nullopt},
        {"reddish", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = ParseHtmlColor(c.text);
        // Stops at a mismatch so that neither optional is dereferenced while empty.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR((*got)[i], (*c.want)[i], 1e-5f) << c.text;
        }
    }
    // Pure red at half alpha, as the remote colour keys deliver it.
    C::ApplyRemoteValues({{"buColor", "#FF000080"}});
    EXPECT_NEAR(C::BU_COLOR.a, 0.5f, 0.01f);
}

TEST_F(GameConstantsTest, DerivedColoursComeFromTheDefaultsOnly) {
    ExpectValue(C::BR_COLOR, kBr, "BR_COLOR", "default");
    ExpectValue(C::DA_COLOR, kDa, "DA_COLOR", "default");
    // If BR_COLOR followed the remote main colour, black plus its offset would give 140 / 255,
    // about 0.55, as the first component. It has to stay at 1.176471.
    C::ApplyRemoteValues({{"maColor", "#000000"}});
    ExpectValue(C::MAIN_COLOR, ColorRGBA{0, 0, 0, 1}, "MAIN_COLOR", "remote");
    ExpectValue(C::BR_COLOR, kBr, "BR_COLOR", "after a remote MAIN_COLOR");
}

TEST_F(GameConstantsTest, RemoteKeyNamesAndOlderNamesShareTheField) {
    // Writing through one name and reading through the other shows that both refer to the same
    // storage. The remote key below checks the opposite direction, from an applied value to the
    // older name.
    C::DBSIZE = 2.0f;
    EXPECT_FLOAT_EQ(C::BOX_SIZE, 2.0f);
    C::ApplyRemoteValues({{"NUMREVIVAL", "5"}});
    EXPECT_EQ(C::NUMREVIVAL, 5);
    C::isTestBuild = true;
    EXPECT_TRUE(C::IS_TEST_MODE);
    EXPECT_TRUE(C::TEST_MODE);
    // These two are compared by value only, with the same numbers that NonRemoteDefaults expects
    // of TWO_PLAYER_SCORE_BASE and SHOOTING_TAP_AREA_Y.
    EXPECT_EQ(C::TWO_PLAYER_SCORE_TOTAL, 200);
    EXPECT_FLOAT_EQ(C::SHOOTING_LINE_POS_Y, -2.2f);
    // The reset must reach fields changed through an alias and also the test flag, which has no
    // remote key.
    C::ResetToDefaults();
    EXPECT_FLOAT_EQ(C::DBSIZE, 1.6f);
    EXPECT_FALSE(C::isTestBuild);
}

TEST_F(GameConstantsTest, NonRemoteDefaults) {
    EXPECT_FALSE(C::IS_TEST_MODE);
    EXPECT_FLOAT_EQ(C::SHOOTING_TAP_AREA_Y, -2.2f);
    EXPECT_FLOAT_EQ(C::MAX_CAMERA_ASPECT, 0.6f);
    EXPECT_FLOAT_EQ(C::HEALTH_BOOST_FACTOR, 2.0f);
    EXPECT_FLOAT_EQ(C::SPEED_DOWN_FACTOR, 0.8f);
    EXPECT_FLOAT_EQ(C::SPEED_UP_FACTOR, 2.0f);
    EXPECT_EQ(C::DEFAULT_SCORE_STAR_1, 10);
    EXPECT_EQ(C::DEFAULT_SCORE_STAR_2, 20);
    EXPECT_EQ(C::DEFAULT_SCORE_STAR_3, 1000);
    EXPECT_FLOAT_EQ(C::STAR_1_NOTE_FRACTION, 0.25f);
    EXPECT_FLOAT_EQ(C::STAR_2_NOTE_FRACTION, 0.5f);
    EXPECT_FLOAT_EQ(C::STAR_3_NOTE_FRACTION, 1.0f);
    EXPECT_EQ(C::DEFAULT_NOTE_DIRECTION, 0);
    EXPECT_EQ(C::TWO_PLAYER_SCORE_BASE, 200);
    EXPECT_EQ(C::TWO_PLAYER_BALANCE_BASE, 50);
    EXPECT_EQ(C::DEFAULT_GUN_ID, "gun-1");
    EXPECT_EQ(C::DEFAULT_LAST_SONG_ID, "");
    EXPECT_EQ(C::DEFAULT_SONG_DATA_VERSION, 5);
    EXPECT_EQ(C::DEFAULT_NUMBER_SONG_CLIENT, 40);
    EXPECT_EQ(C::MAX_LAST_UNLOCKED_SONGS, 2);
    EXPECT_EQ(C::CHECK_NETWORK_BEFORE_PLAY, 0);
    EXPECT_EQ(C::GAME_VERSION, "3.3.0");
    EXPECT_EQ(C::STORE_PAGE_URL, BuildStorePageUrl(C::PACKAGE_ID));
    EXPECT_NE(C::STORE_PAGE_URL.find(C::PACKAGE_ID), std::string::npos);
    // Each row holds an exclusive upper bound on the songs already unlocked, then the price.
    // UnlockPriceGrids below walks the boundaries.
    EXPECT_EQ(C::ADS_TO_UNLOCK_GRID, (IntGrid{{1, 1}, {1, 2}, {99999, 3}}));
    EXPECT_EQ(C::STARS_TO_UNLOCK_GRID, (IntGrid{{1, 1}, {99999, 3}}));
}

TEST_F(GameConstantsTest, UnlockPriceGrids) {
    struct Case {
        int unlocked;
        int ads;
        int stars;
    };
    // With 0 unlocked the first row applies and the price is 1. With 1 unlocked the rows bounded
    // by 1 no longer apply, so the last row gives 3. From 99999 on no row applies.
    const Case cases[] = {{0, 1, 1}, {1, 3, 3}, {2, 3, 3}, {99998, 3, 3}, {99999, 3, 3}, {200000, 3, 3}};
    // 7 and 8 occur in neither grid and differ from each other, so a result shows whether the
    // fallback was used and which one.
    C::DEFAULT_ADS_TO_UNLOCK_SONG = 7;
    C::DEFAULT_STARS_TO_UNLOCK_SONG = 8;
    for (const auto& c : cases) {
        // Past the last bound the default field decides, so the 3 stored in the case is replaced
        // here.
        int wantAds = c.unlocked >= 99999 ? 7 : c.ads;
        int wantStars = c.unlocked >= 99999 ? 8 : c.stars;
        EXPECT_EQ(GameStatic::getNumberAdsNeedToUnLock(c.unlocked), wantAds) << c.unlocked;
        EXPECT_EQ(GameStatic::getNumberStarNeedToUnLock(c.unlocked), wantStars) << c.unlocked;
    }
}

TEST_F(GameConstantsTest, WeekOrderDigits) {
    // Each digit is a one-based week and becomes a zero-based index in reading order: 2, 1, 3
    // gives 1, 0, 2.
    EXPECT_EQ(WeekOrderFromDigits(213), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(WeekOrderFromDigits(123456789), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Zeros and repeats are dropped: 1 gives 0, 0 is skipped, 2 gives 1, and the second 1 is
    // already present.
    EXPECT_EQ(WeekOrderFromDigits(1021), (std::vector<int>{0, 1}));
    EXPECT_TRUE(WeekOrderFromDigits(0).empty());
    // The sign is ignored, the smallest int included.
    EXPECT_EQ(WeekOrderFromDigits(-213), (std::vector<int>{1, 0, 2}));
    // The digits are 2147483648, whose repeated 4s and 8 are dropped. Negating this value as an
    // int would overflow, so it pins the sign handling at its extreme.
    EXPECT_EQ(WeekOrderFromDigits(std::numeric_limits<int>::min()), (std::vector<int>{1, 0, 3, 6, 7, 2, 5}));
}

}  // namespace
}  // namespace nf::test
