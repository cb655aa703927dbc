/*
 * Lets remote texts override the static fields of GameConstants and can put the built-in values
 * back. One table of rows drives both: each row ties a field to a typed pointer and, for some, a
 * remote key. The values of all rows are copied during static initialisation; applying remote
 * values then parses each text by the type of its row's pointer and writes straight into the
 * field, and a reset copies the saved values back by row index. The parsers return none for text
 * they cannot read in full, so a bad remote value leaves its field unchanged.
 */
#include "foundation/game_constants.hpp"
#include "engine/core/process_state.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <variant>

#include "engine/core/log.hpp"

namespace nf {

ColorRGBA OffsetColor(const ColorRGBA& base, const glm::vec3& offset, float sign) {
    return {base.r + sign * offset.x, base.g + sign * offset.y, base.b + sign * offset.z, 1.0f};
}

// The id is appended as given; an empty one yields an address ending in "id=".
std::string BuildStorePageUrl(std::string_view packageId) {
    return "https://play.google.com/store/apps/details?id=" + std::string(packageId);
}

namespace {

using C = GameConstants;
using FieldPtr = std::variant<bool*, int*, float*, std::string*, ColorRGBA*, glm::vec3*, IntGrid*>;

// The type held in ptr decides how a remote text is parsed, which type is reported for the key and
// how the field is reset. Changing a field's type in the header therefore changes all three
// without an edit to its row.
struct Row {
    const char* field;
    const char* remoteKey;  // nullptr: not remote
    FieldPtr ptr;
};

// One row per field. The remote step walks the rows with a key; the defaults snapshot
// walks all of them.
const std::vector<Row>& Rows() {
    // Built on the first call, which makes it usable from Snapshot during static initialisation. A
    // field without a row can be neither set remotely nor reset. The position of a row is also its
    // index in the defaults.
    static const std::vector<Row> rows = {
        // colours first: the remote step applies them before the others
        {"MAIN_COLOR", "maColor", &C::MAIN_COLOR},
        {"DIS_COLOR", "disColor", &C::DIS_COLOR},
        {"BR_COLOR", "brColor", &C::BR_COLOR},
        {"BU_COLOR", "buColor", &C::BU_COLOR},
        {"DA_COLOR", "daColor", &C::DA_COLOR},
        {"IS_TEST_MODE", nullptr, &C::IS_TEST_MODE},
        {"BOX_SIZE", "DBSIZE", &C::BOX_SIZE},
        {"BOX_SPEED_BASE", "DBSPEED", &C::BOX_SPEED_BASE},
        {"TWO_PLAYER_BOX_SPEED_BASE", "TVDBSPEED", &C::TWO_PLAYER_BOX_SPEED_BASE},
        {"MAX_TOUCH_AREA_SCALE", "MAXMTTAREA", &C::MAX_TOUCH_AREA_SCALE},
        {"BOX_TOUCH_TOLERANCE", "OBOXT", &C::BOX_TOUCH_TOLERANCE},
        {"TAP_AREA_Y", "LINEPOSY", &C::TAP_AREA_Y},
        {"UPPER_TAP_AREA_Y", "PLINEPOSY", &C::UPPER_TAP_AREA_Y},
        {"TWO_PLAYER_TAP_AREA_Y", "TVLINEPY", &C::TWO_PLAYER_TAP_AREA_Y},
        {"SHOOTING_TAP_AREA_Y", nullptr, &C::SHOOTING_TAP_AREA_Y},
        {"MAX_CAMERA_ASPECT", nullptr, &C::MAX_CAMERA_ASPECT},
        {"MAX_LONG_NOTE_LENGTH", "MAXHLNC", &C::MAX_LONG_NOTE_LENGTH},
        {"MUSIC_DELAY_TIME", "DTPMUSIC", &C::MUSIC_DELAY_TIME},
        {"NOTE_DELAY_TIME", "DTCDEF", &C::NOTE_DELAY_TIME},
        {"MIN_OPPONENT_NOTE_GAP", "MINTSOAMN", &C::MIN_OPPONENT_NOTE_GAP},
        {"MIN_LANE_NOTE_GAP", "TIMEB2NCI", &C::MIN_LANE_NOTE_GAP},
        {"GENERATED_NOTES_PER_TURN", "CTSBTCHPL", &C::GENERATED_NOTES_PER_TURN},
        {"SHOW_TUTORIAL_OPPONENT_NOTES", "ISOPNINTU", &C::SHOW_TUTORIAL_OPPONENT_NOTES},
        {"MIN_FOCUS_CHANGE_TIME", "MINTCF", &C::MIN_FOCUS_CHANGE_TIME},
        {"MIN_FOCUS_CHANGE_DISTANCE", "MINDCF", &C::MIN_FOCUS_CHANGE_DISTANCE},
        {"TWO_PLAYER_MIN_FOCUS_CHANGE_TIME", "TVMINTCF", &C::TWO_PLAYER_MIN_FOCUS_CHANGE_TIME},
        {"TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE", "TVMINDCF", &C::TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE},
        {"FOCUS_CHANGE_BEATS", "NUMBCFCHAR", &C::FOCUS_CHANGE_BEATS},
        {"DEFAULT_MAX_HEALTH", "MAXHEL", &C::DEFAULT_MAX_HEALTH},
        {"HEALTH_INCREASE_FACTOR", "HINSAM", &C::HEALTH_INCREASE_FACTOR},
        {"HEALTH_DECREASE_FACTOR", "HDCSAM", &C::HEALTH_DECREASE_FACTOR},
        {"HEALTH_BOOST_FACTOR", nullptr, &C::HEALTH_BOOST_FACTOR},
        {"SPEED_DOWN_FACTOR", nullptr, &C::SPEED_DOWN_FACTOR},
        {"SPEED_UP_FACTOR", nullptr, &C::SPEED_UP_FACTOR},
        {"SHOW_CHARACTERS", "ISSHOWCHAR", &C::SHOW_CHARACTERS},
        {"LANE_PITCH_STEP", "OMNIW", &C::LANE_PITCH_STEP},
        {"DEFAULT_SCORE_STAR_1", nullptr, &C::DEFAULT_SCORE_STAR_1},
        {"DEFAULT_SCORE_STAR_2", nullptr, &C::DEFAULT_SCORE_STAR_2},
        {"DEFAULT_SCORE_STAR_3", nullptr, &C::DEFAULT_SCORE_STAR_3},
        {"STAR_1_NOTE_FRACTION", nullptr, &C::STAR_1_NOTE_FRACTION},
        {"STAR_2_NOTE_FRACTION", nullptr, &C::STAR_2_NOTE_FRACTION},
        {"STAR_3_NOTE_FRACTION", nullptr, &C::STAR_3_NOTE_FRACTION},
        {"DEFAULT_DIFFICULTY", "DGDMODE", &C::DEFAULT_DIFFICULTY},
        {"DEFAULT_NOTE_DIRECTION", nullptr, &C::DEFAULT_NOTE_DIRECTION},
        {"TWO_PLAYER_SCORE_BASE", nullptr, &C::TWO_PLAYER_SCORE_BASE},
        {"TWO_PLAYER_BALANCE_BASE", nullptr, &C::TWO_PLAYER_BALANCE_BASE},
        {"MAX_REVIVALS", "NUMREVIVAL", &C::MAX_REVIVALS},
        {"FREE_REVIVAL_GAME_COUNT", "TIMEPGFR", &C::FREE_REVIVAL_GAME_COUNT},
        {"FREE_REVIVAL_SONG_TIME", "TIMEPSFR", &C::FREE_REVIVAL_SONG_TIME},
        {"REVIVAL_GRACE_TIME", "TIMEUDAR", &C::REVIVAL_GRACE_TIME},
        {"REVIVAL_REWIND_TIME", "TIMEMRBAR", &C::REVIVAL_REWIND_TIME},
        {"REPLAY_DIALOG_TYPE", "REPLDLGTYPE", &C::REPLAY_DIALOG_TYPE},
        {"INTERSTITIAL_MIN_SONG_PLAYS", "NTPGCSADS", &C::INTERSTITIAL_MIN_SONG_PLAYS},
        {"INTERSTITIAL_GAP_MAIN", "TBTAVIDEO", &C::INTERSTITIAL_GAP_MAIN},
        {"INTERSTITIAL_GAP", "TBTAVIDEO2", &C::INTERSTITIAL_GAP},
        {"AD_FREE_GAME_PLAYS", "TPGSCSA", &C::AD_FREE_GAME_PLAYS},
        {"BANNER_IN_GAME", "ISBINGAME", &C::BANNER_IN_GAME},
        {"BANNER_MIN_SONG_PLAYS", "NUMLVSBING", &C::BANNER_MIN_SONG_PLAYS},
        {"APP_OPEN_AD_GAP", "TBNAAAOA", &C::APP_OPEN_AD_GAP},
        {"APP_OPEN_AD_WAIT", "TIMEWLAOA", &C::APP_OPEN_AD_WAIT},
        {"APP_OPEN_AD_MAX_SHOWS", "NTSAOD", &C::APP_OPEN_AD_MAX_SHOWS},
        {"SHOW_PROMOTION_BANNERS", "ISSHADSPU", &C::SHOW_PROMOTION_BANNERS},
        {"USE_REMOTE_BANNER_LIST", "UNAB", &C::USE_REMOTE_BANNER_LIST},
        {"DEFAULT_ADS_TO_UNLOCK_SONG", "NATUSONG", &C::DEFAULT_ADS_TO_UNLOCK_SONG},
        {"DEFAULT_STARS_TO_UNLOCK_SONG", "NSTUSONG", &C::DEFAULT_STARS_TO_UNLOCK_SONG},
        {"ADS_TO_UNLOCK_GRID", nullptr, &C::ADS_TO_UNLOCK_GRID},
        {"STARS_TO_UNLOCK_GRID", nullptr, &C::STARS_TO_UNLOCK_GRID},
        {"UNLOCK_SONG_BY_STARS", "CUSWPSM", &C::UNLOCK_SONG_BY_STARS},
        {"MAX_WEEK_IN_GAME", "MAXWSIGAME", &C::MAX_WEEK_IN_GAME},
        {"WEEK_ORDER", "SDWEEKSRT", &C::WEEK_ORDER},
        {"TWO_PLAYER_UNLOCK_WEEK", "TVMUW", &C::TWO_PLAYER_UNLOCK_WEEK},
        {"NOTE_UP_UNLOCK_WEEK", "NUMUW", &C::NOTE_UP_UNLOCK_WEEK},
        {"CHALLENGE_UNLOCK_WEEK", "CHMUW", &C::CHALLENGE_UNLOCK_WEEK},
        {"PAD_LEAPS_UNLOCK_WEEK", "PLMUW", &C::PAD_LEAPS_UNLOCK_WEEK},
        {"SHOOTING_UNLOCK_WEEK", "SGMUW", &C::SHOOTING_UNLOCK_WEEK},
        {"CHARACTER_TEST_UNLOCK_WEEK", "CTMUW", &C::CHARACTER_TEST_UNLOCK_WEEK},
        {"SHOW_CHARACTER_SELECT", "ISSHCHSELEC", &C::SHOW_CHARACTER_SELECT},
        {"FIRST_LAUNCH_STARTS_SONG", "IGTSGIFT", &C::FIRST_LAUNCH_STARTS_SONG},
        {"DEFAULT_UNLOCKED_CHARACTERS", "UNLOCKCID", &C::DEFAULT_UNLOCKED_CHARACTERS},
        {"DEFAULT_GUN_ID", nullptr, &C::DEFAULT_GUN_ID},
        {"DEFAULT_LAST_SONG_ID", nullptr, &C::DEFAULT_LAST_SONG_ID},
        {"DEFAULT_SONG_DATA_VERSION", nullptr, &C::DEFAULT_SONG_DATA_VERSION},
        {"DEFAULT_NUMBER_SONG_CLIENT", nullptr, &C::DEFAULT_NUMBER_SONG_CLIENT},
        {"MAX_LAST_UNLOCKED_SONGS", nullptr, &C::MAX_LAST_UNLOCKED_SONGS},
        {"USE_ONLINE_SERVICES", "ISCLLAPI", &C::USE_ONLINE_SERVICES},
        {"USE_BACKUP_SERVER", "ISUSEBSER", &C::USE_BACKUP_SERVER},
        {"CHECK_NETWORK_BEFORE_PLAY", nullptr, &C::CHECK_NETWORK_BEFORE_PLAY},
        {"CONTACT_NOTICE_COUNTRIES", "COUNTRYNCA", &C::CONTACT_NOTICE_COUNTRIES},
        {"GAME_VERSION", nullptr, &C::GAME_VERSION},
        {"PACKAGE_ID", nullptr, &C::PACKAGE_ID},
        {"STORE_PAGE_URL", nullptr, &C::STORE_PAGE_URL},
        {"SUPPORT_CHAT_URL", "CSDISU", &C::SUPPORT_CHAT_URL},
        {"SUPPORT_SOCIAL_URL", "CSFBU", &C::SUPPORT_SOCIAL_URL},
        {"SUPPORT_SHORT_VIDEO_URL", "CSTTU", &C::SUPPORT_SHORT_VIDEO_URL},
        {"SUPPORT_VIDEO_CHANNEL_URL", "CSYTU", &C::SUPPORT_VIDEO_CHANNEL_URL},
        {"COLOR_OFFSET", nullptr, &C::COLOR_OFFSET},
        {"MNBGEN", "MNBGEN", &C::MNBGEN},
        {"NTPGCSRATE", "NTPGCSRATE", &C::NTPGCSRATE},
        {"ISGBANNERFU", "ISGBANNERFU", &C::ISGBANNERFU},
        {"MTSMN", "MTSMN", &C::MTSMN},
        {"MTMNCL", "MTMNCL", &C::MTMNCL},
    };
    return rows;
}

using Value = std::variant<bool, int, float, std::string, ColorRGBA, glm::vec3, IntGrid>;

// Taken during static initialisation, after the inline field initialisers of the header
// (they are ordered before every later definition in this file).
std::vector<Value> Snapshot() {
    // Copies the pointed-to values, so later writes to the fields do not reach the snapshot. Value
    // needs an alternative for each type FieldPtr can point to.
    std::vector<Value> out;
    for (const Row& row : Rows())
        std::visit([&](auto* p) { out.emplace_back(*p); }, row.ptr);
    return out;
}
// Entry i belongs to row i of Rows(). It must be filled before the first remote value is applied,
// or that value would be saved as a default.
const std::vector<Value> g_defaults = Snapshot();

// Returns a view into the caller's buffer, so that text must outlive it. Text made only of blanks
// gives an empty view. The fixed set of characters keeps the result independent of the locale.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; callers must test the sign before
// using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Accepts blanks around the number and one leading sign, in base 10 only: " +12 " gives 12, while
// "12px", "1.5" and "" give none.
std::optional<int> ParseInvariantInt(std::string_view text) {
    std::string_view s = Trim(text);
    // std::from_chars takes a minus but no plus, so the plus is removed by hand. Without the test
    // after it, "+-5" would be read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both checks are needed: ec reports no digits or a value too large for int, and end short of
    // the text's end reveals trailing characters, as in "12px".
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Same sign and blank rules as the int parser. The decimal separator is a point whatever the
// locale, so "0,5" stops at the comma and gives none.
std::optional<float> ParseInvariantFloat(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    // The general format takes plain and exponent notation: "1.5e2" gives 150.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // std::from_chars also reads "inf" and "nan", which would spread through later arithmetic if
    // stored in a field.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Takes "#RRGGBB", "#RRGGBBAA" or a colour name in any letter case. The short "#RGB" form gives
// none, and so do hex digits without the "#".
std::optional<ColorRGBA> ParseHtmlColor(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    if (s.front() == '#') {
        s.remove_prefix(1);
        // An even length also guarantees that s[i + 1] below stays inside the text.
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is replaced only when a fourth pair is present.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Each pair fills one channel: in "#FF8000", i = 2 reads "80", 8 * 16 + 0 = 128, so
            // c[1] is 128 / 255, about 0.502.
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return ColorRGBA{c[0], c[1], c[2], c[3]};
    }
    struct Named {
        const char* name;
        ColorRGBA color;
    };
    // Names must be lower case here, since the input is lowered before the comparison. "green" is
    // the half-bright 128 and "lime" the full 255.
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 160.0f / 255, 1}},
        {"lightblue", {173.0f / 255, 216.0f / 255, 230.0f / 255, 1}},
        {"purple", {128.0f / 255, 0, 128.0f / 255, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}},
        {"grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
        {"gray", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 165.0f / 255, 0, 1}},
        {"brown", {165.0f / 255, 42.0f / 255, 42.0f / 255, 1}},
        {"maroon", {128.0f / 255, 0, 0, 1}},
        {"green", {0, 128.0f / 255, 0, 1}},
        {"olive", {128.0f / 255, 128.0f / 255, 0, 1}},
        {"navy", {0, 0, 128.0f / 255, 1}},
        {"teal", {0, 128.0f / 255, 128.0f / 255, 1}},
        {"aqua", {0, 1, 1, 1}},
    };
    std::string lower(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Named& n : names)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

// Lists the keyed rows in table order. Built once, on the first call; the reference stays valid
// for the rest of the program.
const std::vector<GameConstants::RemoteKey>& GameConstants::RemoteKeys() {
    static const std::vector<RemoteKey> keys = [] {
        std::vector<RemoteKey> out;
        for (const Row& row : Rows()) {
            if (!row.remoteKey) continue;
            // Int is the starting assumption; only float, text and colour pointers change it.
            RemoteType type = RemoteType::Int;
            if (std::holds_alternative<float*>(row.ptr)) type = RemoteType::Float;
            else if (std::holds_alternative<std::string*>(row.ptr)) type = RemoteType::Text;
            else if (std::holds_alternative<ColorRGBA*>(row.ptr)) type = RemoteType::Color;
            out.push_back({row.remoteKey, row.field, type});
        }
        return out;
    }();
    return keys;
}

// Gives a typed pointer to the live field, so writing through it changes the constant itself. An
// unknown key gives none.
std::optional<GameConstants::RemoteField> GameConstants::FieldOfRemoteKey(std::string_view key) {
    for (const Row& row : Rows()) {
        if (!row.remoteKey || key != row.remoteKey) continue;
        return std::visit(
            [](auto* p) -> std::optional<RemoteField> {
                using T = std::remove_pointer_t<decltype(p)>;
                // Decided at compile time for each pointer type: a bool, vector or grid pointer
                // has no remote form and takes the other branch.
                if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                              std::is_same_v<T, std::string> || std::is_same_v<T, ColorRGBA>)
                    return RemoteField(p);
                else
                    return std::nullopt;
            },
            row.ptr);
    }
    return std::nullopt;
}

// Returns how many fields were written, counting a value equal to the old one too. Values are
// applied one by one and a failure does not undo earlier ones, so a partly bad set still updates
// the good fields.
int GameConstants::ApplyRemoteValues(const RemoteLookup& lookup) {
    int applied = 0;
    for (const Row& row : Rows()) {
        if (!row.remoteKey) continue;
        std::optional<std::string> text = lookup(row.remoteKey);
        // No text for this key: the field keeps its present value, which may come from an earlier
        // call, and is not set back to its default.
        if (!text) continue;
        bool ok = std::visit(
            [&](auto* p) -> bool {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, int>) {
                    auto v = ParseInvariantInt(*text);
                    // Written only after a full parse, so the field never holds a half-read
                    // number.
                    if (v) *p = *v;
                    return v.has_value();
                } else if constexpr (std::is_same_v<T, float>) {
                    auto v = ParseInvariantFloat(*text);
                    if (v) *p = *v;
                    return v.has_value();
                } else if constexpr (std::is_same_v<T, std::string>) {
                    *p = *text;
                    // Text needs no parsing, so an empty string is stored and counted as well.
                    return true;
                } else if constexpr (std::is_same_v<T, ColorRGBA>) {
                    auto v = ParseHtmlColor(*text);
                    if (v) *p = *v;
                    return v.has_value();
                } else {
                    return false;  // no remote key carries another type
                }
            },
            row.ptr);
        if (ok) {
            ++applied;
        } else if (!text->empty()) {
            // Reached by non-empty text that did not parse. For a number or a colour, empty text
            // is skipped without a warning.
            Debug::LogWarning("GameConstants: remote value of " + std::string(row.remoteKey) +
                              " ignored: \"" + *text + "\"");
        }
    }
    return applied;
}

// Wraps the map as a lookup for the overload above. Entries whose key has no row are never asked
// for and so have no effect.
int GameConstants::ApplyRemoteValues(const std::map<std::string, std::string, std::less<>>& values) {
    return ApplyRemoteValues([&](std::string_view key) -> std::optional<std::string> {
        // The transparent comparator std::less<> lets find take the string_view without building a
        // std::string.
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    });
}

// Restores the fields of all rows, including those without a remote key, so values assigned
// directly by other code are undone too.
void GameConstants::ResetToDefaults() {
    const auto& rows = Rows();
    // Pairs rows and defaults by index. std::get<T> throws if the types differ, which cannot
    // happen while both come from the same table.
    for (size_t i = 0; i < rows.size(); ++i) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<T>(g_defaults[i]);
            },
            rows[i].ptr);
    }
}

// Reads each decimal digit as a week number counted from 1 and returns indexes counted from 0, in
// the order written: 3121 gives 2, 0, 1. The results lie in 0 to 8, so a week above 9 cannot be
// expressed.
std::vector<int> WeekOrderFromDigits(int weekOrder) {
    std::vector<int> out;
    // The magnitude through a wider type: the sign is ignored, also for the smallest int.
    const long long magnitude = weekOrder < 0 ? -static_cast<long long>(weekOrder) : weekOrder;
    for (char c : std::to_string(magnitude)) {
        int week = c - '0' - 1;
        // Digit 0 would give index -1 and is dropped: 102 gives 0, 1, and 0 gives an empty list.
        if (week < 0) continue;
        // A repeated digit keeps its first place, so no week appears twice.
        if (std::find(out.begin(), out.end(), week) == out.end()) out.push_back(week);
    }
    return out;
}

// Hooks the reset into the process-state registry under this name, so remote overrides do not
// outlast a reset made through it.
NF_REGISTER_RESET("foundation.game_constants", [] { GameConstants::ResetToDefaults(); });

}  // namespace nf
