#pragma once
// Every tunable value of the game with its built-in default.
//
// Fields are read and written directly by name. Remote configuration replaces the fields
// that carry a remote key through ApplyRemoteValues; the tutorial flips
// SHOW_TUTORIAL_OPPONENT_NOTES while it runs. Nothing here persists.
//
// Several fields are also reachable under their remote key (DBSIZE, NUMREVIVAL, ...) and
// under a few older names; those are references to the same storage.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace nf {

using ColorRGBA = glm::vec4;  // r, g, b, a in 0..1 (sums may exceed 1)
using IntGrid = std::vector<std::array<int, 2>>;  // rows of (threshold, value)

// Derives BR_COLOR / DA_COLOR: rgb of base +/- offset, alpha 1.
ColorRGBA OffsetColor(const ColorRGBA& base, const glm::vec3& offset, float sign);
std::string BuildStorePageUrl(std::string_view packageId);

class GameConstants {
public:
    // --- Note play, timing and health -------------------------------------------------
    static inline bool IS_TEST_MODE = false;
    static inline float BOX_SIZE = 1.6f;
    static inline float BOX_SPEED_BASE = 6.25f;
    static inline float TWO_PLAYER_BOX_SPEED_BASE = 5.0f;
    static inline float MAX_TOUCH_AREA_SCALE = 2.0f;
    static inline float BOX_TOUCH_TOLERANCE = 1.5f;
    static inline float TAP_AREA_Y = -2.9f;
    static inline float UPPER_TAP_AREA_Y = 3.8f;
    static inline float TWO_PLAYER_TAP_AREA_Y = 4.2f;
    static inline float SHOOTING_TAP_AREA_Y = -2.2f;
    static inline float MAX_CAMERA_ASPECT = 0.6f;
    static inline int MAX_LONG_NOTE_LENGTH = 3;
    static inline float MUSIC_DELAY_TIME = 0.05f;
    static inline float NOTE_DELAY_TIME = 0.175f;
    static inline float MIN_OPPONENT_NOTE_GAP = 0.5f;
    static inline float MIN_LANE_NOTE_GAP = 0.01f;
    static inline int GENERATED_NOTES_PER_TURN = 16;
    static inline int SHOW_TUTORIAL_OPPONENT_NOTES = 1;
    static inline float MIN_FOCUS_CHANGE_TIME = 1.0f;
    static inline float MIN_FOCUS_CHANGE_DISTANCE = 1.0f;
    static inline float TWO_PLAYER_MIN_FOCUS_CHANGE_TIME = 0.5f;
    static inline float TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE = 0.5f;
    static inline int FOCUS_CHANGE_BEATS = 4;
    static inline int DEFAULT_MAX_HEALTH = 30;
    static inline int HEALTH_INCREASE_FACTOR = 1;
    static inline int HEALTH_DECREASE_FACTOR = 2;
    static inline float HEALTH_BOOST_FACTOR = 2.0f;
    static inline float SPEED_DOWN_FACTOR = 0.8f;
    static inline float SPEED_UP_FACTOR = 2.0f;
    static inline int SHOW_CHARACTERS = 1;
    static inline int LANE_PITCH_STEP = 6;
    static inline int DEFAULT_SCORE_STAR_1 = 10;
    static inline int DEFAULT_SCORE_STAR_2 = 20;
    static inline int DEFAULT_SCORE_STAR_3 = 1000;
    static inline float STAR_1_NOTE_FRACTION = 0.25f;
    static inline float STAR_2_NOTE_FRACTION = 0.5f;
    static inline float STAR_3_NOTE_FRACTION = 1.0f;
    static inline int DEFAULT_DIFFICULTY = 1;
    static inline int DEFAULT_NOTE_DIRECTION = 0;
    static inline int TWO_PLAYER_SCORE_BASE = 200;
    static inline int TWO_PLAYER_BALANCE_BASE = 50;

    // --- Revival, adverts and unlock prices -------------------------------------------
    static inline int MAX_REVIVALS = 2;
    static inline int FREE_REVIVAL_GAME_COUNT = 3;
    static inline int FREE_REVIVAL_SONG_TIME = 10;
    static inline float REVIVAL_GRACE_TIME = 3.0f;
    static inline float REVIVAL_REWIND_TIME = 2.0f;
    static inline int REPLAY_DIALOG_TYPE = 1;
    static inline int INTERSTITIAL_MIN_SONG_PLAYS = 0;
    static inline int INTERSTITIAL_GAP_MAIN = 5;
    static inline int INTERSTITIAL_GAP = 60;
    static inline int AD_FREE_GAME_PLAYS = 2;
    static inline int BANNER_IN_GAME = 0;
    static inline int BANNER_MIN_SONG_PLAYS = 20;
    static inline int APP_OPEN_AD_GAP = 10;
    static inline int APP_OPEN_AD_WAIT = 5;
    static inline int APP_OPEN_AD_MAX_SHOWS = 1;
    static inline int SHOW_PROMOTION_BANNERS = 1;
    static inline int USE_REMOTE_BANNER_LIST = 0;
    static inline int DEFAULT_ADS_TO_UNLOCK_SONG = 3;
    static inline int DEFAULT_STARS_TO_UNLOCK_SONG = 3;
    static inline IntGrid ADS_TO_UNLOCK_GRID = {{1, 1}, {1, 2}, {99999, 3}};
    static inline IntGrid STARS_TO_UNLOCK_GRID = {{1, 1}, {99999, 3}};
    static inline int UNLOCK_SONG_BY_STARS = 0;

    // --- Progression, default ids and stored-value defaults ---------------------------
    static inline int MAX_WEEK_IN_GAME = 100000;
    static inline int WEEK_ORDER = 123456789;
    static inline int TWO_PLAYER_UNLOCK_WEEK = 0;
    static inline int NOTE_UP_UNLOCK_WEEK = 0;
    static inline int CHALLENGE_UNLOCK_WEEK = 0;
    static inline int PAD_LEAPS_UNLOCK_WEEK = 0;
    static inline int SHOOTING_UNLOCK_WEEK = 0;
    static inline int CHARACTER_TEST_UNLOCK_WEEK = -1;
    static inline int SHOW_CHARACTER_SELECT = 1;
    static inline int FIRST_LAUNCH_STARTS_SONG = 1;
    static inline std::string DEFAULT_UNLOCKED_CHARACTERS = "hero,Brasko,Gorvane";
    static inline std::string DEFAULT_GUN_ID = "gun-1";
    static inline std::string DEFAULT_LAST_SONG_ID = "";
    static inline int DEFAULT_SONG_DATA_VERSION = 5;
    static inline int DEFAULT_NUMBER_SONG_CLIENT = 40;
    static inline int MAX_LAST_UNLOCKED_SONGS = 2;

    // --- Services, links, texts and colours -------------------------------------------
    static inline int USE_ONLINE_SERVICES = 0;
    static inline int USE_BACKUP_SERVER = 0;
    static inline int CHECK_NETWORK_BEFORE_PLAY = 0;
    static inline std::string CONTACT_NOTICE_COUNTRIES = "CN";
    static inline std::string GAME_VERSION = "3.3.0";
    static inline std::string PACKAGE_ID = "io.notefall.game";
    static inline std::string STORE_PAGE_URL = BuildStorePageUrl(PACKAGE_ID);
    static inline std::string SUPPORT_CHAT_URL = "https://chat.notefall.example/invite";
    static inline std::string SUPPORT_SOCIAL_URL = "https://social.notefall.example/notefall";
    static inline std::string SUPPORT_SHORT_VIDEO_URL = "";
    static inline std::string SUPPORT_VIDEO_CHANNEL_URL = "https://video.notefall.example/notefall";
    static inline ColorRGBA MAIN_COLOR = {160.0f / 255.0f, 221.0f / 255.0f, 1.0f, 1.0f};
    static inline glm::vec3 COLOR_OFFSET = {140.0f / 255.0f, 70.0f / 255.0f, 110.0f / 255.0f};

    // --- Fields that only receive remote values ---------------------------------------
    static inline ColorRGBA DIS_COLOR = {107.0f / 255.0f, 107.0f / 255.0f, 107.0f / 255.0f, 1.0f};
    static inline ColorRGBA BR_COLOR = OffsetColor(MAIN_COLOR, COLOR_OFFSET, +1.0f);
    static inline ColorRGBA BU_COLOR = {0.0f, 0.0f, 0.0f, 1.0f};
    static inline ColorRGBA DA_COLOR = OffsetColor(MAIN_COLOR, COLOR_OFFSET, -1.0f);
    static inline int MNBGEN = 16;
    static inline int NTPGCSRATE = 2;
    static inline int ISGBANNERFU = 0;
    static inline float MTSMN = 0.035f;
    static inline float MTMNCL = 0.08f;

    // --- The same fields under their remote keys --------------------------------------
    static inline float& DBSIZE = BOX_SIZE;
    static inline float& DBSPEED = BOX_SPEED_BASE;
    static inline float& TVDBSPEED = TWO_PLAYER_BOX_SPEED_BASE;
    static inline float& MAXMTTAREA = MAX_TOUCH_AREA_SCALE;
    static inline float& OBOXT = BOX_TOUCH_TOLERANCE;
    static inline float& LINEPOSY = TAP_AREA_Y;
    static inline float& PLINEPOSY = UPPER_TAP_AREA_Y;
    static inline float& TVLINEPY = TWO_PLAYER_TAP_AREA_Y;
    static inline int& MAXHLNC = MAX_LONG_NOTE_LENGTH;
    static inline float& DTPMUSIC = MUSIC_DELAY_TIME;
    static inline float& DTCDEF = NOTE_DELAY_TIME;
    static inline float& MINTSOAMN = MIN_OPPONENT_NOTE_GAP;
    static inline float& TIMEB2NCI = MIN_LANE_NOTE_GAP;
    static inline int& CTSBTCHPL = GENERATED_NOTES_PER_TURN;
    static inline int& ISOPNINTU = SHOW_TUTORIAL_OPPONENT_NOTES;
    static inline float& MINTCF = MIN_FOCUS_CHANGE_TIME;
    static inline float& MINDCF = MIN_FOCUS_CHANGE_DISTANCE;
    static inline float& TVMINTCF = TWO_PLAYER_MIN_FOCUS_CHANGE_TIME;
    static inline float& TVMINDCF = TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE;
    static inline int& NUMBCFCHAR = FOCUS_CHANGE_BEATS;
    static inline int& MAXHEL = DEFAULT_MAX_HEALTH;
    static inline int& HINSAM = HEALTH_INCREASE_FACTOR;
    static inline int& HDCSAM = HEALTH_DECREASE_FACTOR;
    static inline int& ISSHOWCHAR = SHOW_CHARACTERS;
    static inline int& OMNIW = LANE_PITCH_STEP;
    static inline int& DGDMODE = DEFAULT_DIFFICULTY;
    static inline int& NUMREVIVAL = MAX_REVIVALS;
    static inline int& TIMEPGFR = FREE_REVIVAL_GAME_COUNT;
    static inline int& TIMEPSFR = FREE_REVIVAL_SONG_TIME;
    static inline float& TIMEUDAR = REVIVAL_GRACE_TIME;
    static inline float& TIMEMRBAR = REVIVAL_REWIND_TIME;
    static inline int& REPLDLGTYPE = REPLAY_DIALOG_TYPE;
    static inline int& NTPGCSADS = INTERSTITIAL_MIN_SONG_PLAYS;
    static inline int& TBTAVIDEO = INTERSTITIAL_GAP_MAIN;
    static inline int& TBTAVIDEO2 = INTERSTITIAL_GAP;
    static inline int& TPGSCSA = AD_FREE_GAME_PLAYS;
    static inline int& ISBINGAME = BANNER_IN_GAME;
    static inline int& NUMLVSBING = BANNER_MIN_SONG_PLAYS;
    static inline int& TBNAAAOA = APP_OPEN_AD_GAP;
    static inline int& TIMEWLAOA = APP_OPEN_AD_WAIT;
    static inline int& NTSAOD = APP_OPEN_AD_MAX_SHOWS;
    static inline int& ISSHADSPU = SHOW_PROMOTION_BANNERS;
    static inline int& UNAB = USE_REMOTE_BANNER_LIST;
    static inline int& NATUSONG = DEFAULT_ADS_TO_UNLOCK_SONG;
    static inline int& NSTUSONG = DEFAULT_STARS_TO_UNLOCK_SONG;
    static inline int& CUSWPSM = UNLOCK_SONG_BY_STARS;
    static inline int& MAXWSIGAME = MAX_WEEK_IN_GAME;
    static inline int& SDWEEKSRT = WEEK_ORDER;
    static inline int& TVMUW = TWO_PLAYER_UNLOCK_WEEK;
    static inline int& NUMUW = NOTE_UP_UNLOCK_WEEK;
    static inline int& CHMUW = CHALLENGE_UNLOCK_WEEK;
    static inline int& PLMUW = PAD_LEAPS_UNLOCK_WEEK;
    static inline int& SGMUW = SHOOTING_UNLOCK_WEEK;
    static inline int& CTMUW = CHARACTER_TEST_UNLOCK_WEEK;
    static inline int& ISSHCHSELEC = SHOW_CHARACTER_SELECT;
    static inline int& IGTSGIFT = FIRST_LAUNCH_STARTS_SONG;
    static inline std::string& UNLOCKCID = DEFAULT_UNLOCKED_CHARACTERS;
    static inline int& ISCLLAPI = USE_ONLINE_SERVICES;
    static inline int& ISUSEBSER = USE_BACKUP_SERVER;
    static inline std::string& COUNTRYNCA = CONTACT_NOTICE_COUNTRIES;
    static inline std::string& CSDISU = SUPPORT_CHAT_URL;
    static inline std::string& CSFBU = SUPPORT_SOCIAL_URL;
    static inline std::string& CSTTU = SUPPORT_SHORT_VIDEO_URL;
    static inline std::string& CSYTU = SUPPORT_VIDEO_CHANNEL_URL;
    static inline ColorRGBA& maColor = MAIN_COLOR;
    static inline ColorRGBA& disColor = DIS_COLOR;
    static inline ColorRGBA& brColor = BR_COLOR;
    static inline ColorRGBA& buColor = BU_COLOR;
    static inline ColorRGBA& daColor = DA_COLOR;

    // The two-player and tile-hopping keys as the mode screens first named them; the
    // remote step reads the TV... and PLMUW spellings above.
    static inline float& TFDBSPEED = TWO_PLAYER_BOX_SPEED_BASE;
    static inline float& TFLINEPY = TWO_PLAYER_TAP_AREA_Y;
    static inline float& TFMINTCF = TWO_PLAYER_MIN_FOCUS_CHANGE_TIME;
    static inline float& TFMINDCF = TWO_PLAYER_MIN_FOCUS_CHANGE_DISTANCE;
    static inline int& TFMUW = TWO_PLAYER_UNLOCK_WEEK;
    static inline int& THMUW = PAD_LEAPS_UNLOCK_WEEK;

    // Older names some screens use for fields without a remote key.
    static inline bool& TEST_MODE = IS_TEST_MODE;
    static inline bool& isTestBuild = IS_TEST_MODE;
    static inline int& TWO_PLAYER_SCORE_TOTAL = TWO_PLAYER_SCORE_BASE;
    static inline int& TWO_PLAYER_BASE_HEALTH = TWO_PLAYER_BALANCE_BASE;
    static inline int& NETWORK_CHECK_MODE = CHECK_NETWORK_BEFORE_PLAY;
    static inline float& SHOOTING_LINE_POS_Y = SHOOTING_TAP_AREA_Y;
    static inline float& STAR_NOTE_FACTOR_1 = STAR_1_NOTE_FRACTION;
    static inline float& STAR_NOTE_FACTOR_2 = STAR_2_NOTE_FRACTION;
    static inline float& STAR_NOTE_FACTOR_3 = STAR_3_NOTE_FRACTION;

    // --- Remote values ---------------------------------------------------------------
    enum class RemoteType { Int, Float, Text, Color };
    struct RemoteKey {
        std::string_view key;
        std::string_view field;
        RemoteType type;
    };
    // Every remote key, in the order the table applies them (colours first).
    static const std::vector<RemoteKey>& RemoteKeys();

    // Replaces each field whose key has a value: int keys only on a whole 32-bit integer,
    // float keys only on a finite number, colour keys only on an HTML colour, text keys
    // with any text (also an empty one). Numbers are parsed the same in every locale.
    // Returns how many fields were replaced.
    using RemoteLookup = std::function<std::optional<std::string>(std::string_view key)>;
    static int ApplyRemoteValues(const RemoteLookup& lookup);
    static int ApplyRemoteValues(const std::map<std::string, std::string, std::less<>>& values);

    // The field a remote key writes (nullopt for a key no field carries).
    using RemoteField = std::variant<int*, float*, std::string*, ColorRGBA*>;
    static std::optional<RemoteField> FieldOfRemoteKey(std::string_view key);

    // Puts every field back to its built-in default (tests, and a fresh start of a session).
    static void ResetToDefaults();
};

// Parsers the remote step uses; exposed for tests and for other remote-value readers.
std::optional<int> ParseInvariantInt(std::string_view text);
std::optional<float> ParseInvariantFloat(std::string_view text);
std::optional<ColorRGBA> ParseHtmlColor(std::string_view text);

// The weeks in the order WEEK_ORDER's decimal digits name them (digit d = week d - 1).
// One rule for every value: the sign is ignored (-213 orders as 213), the digit 0 names no
// week and is skipped, and a week named twice is listed once, at its first place (so no
// song is ever listed twice). 213 -> {1, 0, 2}; 0 -> {} (the stored order).
std::vector<int> WeekOrderFromDigits(int weekOrder);

}  // namespace nf
