#pragma once
// The player-data store: settings, coins, unlock flags, advert counters, favourites, high
// scores and stars, song texts from the backend and the server song lists, as typed
// accessors over nf::PlayerPrefs. Every write is committed at once and then flushed with
// Save(). Nothing is cached in memory.
//
// Lists of ids are one text joined by "," without blanks; an empty text is an empty list.
// Per-song values are kept under a song key: the song id, or a mode key built below.
//
// It is also the scene component every scene carries: the most recently created one is
// GameStatic::ins(). Its fields are set in the scene; code writes only numberRevival (the
// round controller calls OnRoundReset when a round resets). PlaySong runs the song's
// preparation as a routine of the component.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_ref.hpp"
#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "foundation/json_text.hpp"
#include "foundation/random_source.hpp"
#include "foundation/song.hpp"

namespace nf {

class GameController;

enum class GameScreen { MAIN_MENU_SCREEN = 0, GAME_SCREEN = 1 };

class GameStatic : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "GameStatic";

    // --- scene fields -------------------------------------------------------------------
    GameScreen currentScreen = GameScreen::MAIN_MENU_SCREEN;
    Handle<SceneObject> listSongController;  // the scene's free-play song list
    Handle<Transform> boxScoreArea;
    Handle<GameController> gameController;   // the round controller of the play scene
    bool isShowCustomAds = false;
    int numberRevival = 0;
    AssetRef<TextAsset> songData;            // the song catalogue (logical content path)
    Handle<SceneObject> ratePopup;
    Handle<SceneObject> toastPool;

    static void VisitFields(FieldVisitor& v, GameStatic& self);
    // The round controller's type belongs to the gameplay code: the controller's own file
    // tells the store how a scene finds it (in a program without it the field resolves to
    // nothing).
    static void SetRoundHandleType(const HandleType& type);

    // The most recently created instance, or nullptr.
    static GameStatic* ins();
    // A round reset: the revival count of the current instance starts again at 0.
    static void OnRoundReset();

    // --- song preparation ---------------------------------------------------------------
    // Shows the loading overlay, makes sure the song's data and audio are at hand (audio
    // missing from the data folder is read from the packaged content), then hides the
    // overlay and calls `ready`. When the data do not turn up within songDataWaitSeconds,
    // or the packaged audio cannot be read, the overlay closes, the player gets a toast and
    // `ready` is not called. Null handle when the object is inactive.
    RoutineHandle PlaySong(const Song& song, std::function<void()> ready);
    static inline float songDataWaitSeconds = 15.0f;
    static constexpr float kLoadingFadeSeconds = 0.5f;
    static constexpr float kReadyPollSeconds = 0.5f;
    static constexpr const char* kSongNotReadyToast = "This song is not available right now. Please try again later.";

    // --- links and the game service ---------------------------------------------------
    // Opens the store page (GameConstants::STORE_PAGE_URL); false when it could not.
    static bool openStore();
    // Signs the player in to the platform's game service unless already connected; the
    // outcome is logged ("Connected to google play service :: True/False") and kept in
    // IsConnectedGooglePlayService.
    static void ConnectToGooglePlayService();
    static inline bool IsConnectedGooglePlayService = false;
    // How to ask the platform's game service to sign the local player in: call `done` with
    // the outcome (now or later, on the main thread). None (the default here): there is no
    // game service and the sign-in fails at once.
    using GameServiceSignIn = std::function<void(std::function<void(bool)> done)>;
    static void SetGameServiceSignIn(GameServiceSignIn signIn);

    // --- settings and counters ---------------------------------------------------------
    static bool isMusicEnale();
    static void saveMusicSetting(bool on);
    static bool isSoundEnale();
    static void saveSoundSetting(bool on);
    static bool isTutorial();
    static void setTutorial(int value);
    static int getPlayerCoin();
    static void setPlayerCoin(int coins);
    static void addPlayerCoin(int coins);
    static bool isInitPlayerCoin();
    static void setInitPlayerCoinStatus(int value);
    static int getNumDiamond();
    static int addDiamond(int diamonds);  // returns the new total
    static int getBallSelected();
    static void saveBallSelected(int ball);
    static bool isUnlockBall(int ball);
    static void unLockBall(int ball);
    static int getHighNumber();
    static bool saveHighNumber(int number);
    static bool isRemoveAds();
    static void setRemoveAdsFlag(int value);
    static bool isBanned();
    static void setBannedStatus(int value);
    static int getListSongVersion();
    static void setListSongVersion(int version);
    static int GetSongDataVersion();
    static void SetSongDataVersion(int version);
    static bool isSetupStatusListSong(int version);
    static void setupStatusListSong(int version);
    static int getNumberSongClient();
    static void setNumberSongClient(int count);

    // --- unlocks, adverts, favourites, scores ------------------------------------------
    static int getTotalNumberSongUnlock();
    static void setTotalNumberSongUnlock(int total);
    static void countTotalNumberSongUnlock();
    static bool isSongUnlock(std::string_view songKey);
    static void setSongStatus(std::string_view songKey, int value);
    static int getNumberAdsOfSong(std::string_view songKey);
    static void setNumberAdsOfSong(std::string_view songKey, int count);
    static bool isClickAdsID(int n);
    static void setClickAdsID(int n, int value);
    static bool isFavoriteSong(std::string_view songKey);
    static void setFavoriteSong(std::string_view songKey, int value);
    static int getHighScore(std::string_view songKey);
    static bool saveHighScore(std::string_view songKey, int score);  // true when it was a new best
    static int getHighScoreStar(std::string_view songKey);
    static bool saveHighScoreStar(std::string_view songKey, int stars);  // stars capped at 3
    static void SetRecentAddNewSongsFlag(int value);

    static std::vector<std::string> getListLastSongsUnlock();
    static void setLastSongsUnlock(std::string_view songId);
    static void setListLastSongsUnlock(std::string_view text);
    // Unlocks the key and lists it among the recent unlocks; the unlocked-song total grows
    // only when the key was locked before.
    static void UnlockSong(std::string_view songKey, bool unused = false);
    // Unlocks one locked song of the play context's list, drawn uniformly among all of
    // them. Returns its id, or none when nothing is locked.
    static std::optional<std::string> unlockRandomSong(bool unused = false, const RandomRange& random = {});
    static int getNumberAdsNeedToUnLock(int unlockedCount);
    static int getNumberStarNeedToUnLock(int count);

    // --- texts --------------------------------------------------------------------------
    static std::string getOneSignalPlayerID();
    static void setOneSignalPlayerID(std::string_view id);
    static std::string getGameData();
    static bool canContinue();
    static void saveGameData(std::string_view text);
    static void saveGameData() {}
    static std::string getGameConfig();
    static void setGameConfig(std::string_view text);
    static void SetGameConfig(std::string_view text) { setGameConfig(text); }
    // The song's backend information; none when nothing (or no valid JSON) is stored.
    static std::optional<JsonNode> getSongInfo(std::string_view songId);
    static void setSongInfo(std::string_view songId, std::string_view json);
    static std::string getSongName(std::string_view songId);
    static void setSongName(std::string_view songId, std::string_view name);
    static std::string getSingerName(std::string_view songId);
    static void setSingerName(std::string_view songId, std::string_view name);
    static std::string getLastSongID();
    static void setLastSongID(std::string_view songId);
    static std::vector<std::string> getListNewSongs();
    static void setListNewSong(std::string_view text);
    static std::vector<std::string> getListSongsExtra();
    static void setListSongsExtra(std::string_view text);
    static void addSongExtra(std::string_view songId);
    static void addListSongExtends(std::string_view) {}
    static void postScore(int, int) {}

    static void logBuyCoin(std::string_view packId, int coinAdd, int playerCoin, std::string_view transactionId,
                           bool unused = false);
    // The purchase log as a JSON array (empty when nothing, or no valid JSON, is stored).
    static JsonNode getLogBuyCoinData();
    static void clearLogBuyCoinData();

    // --- server lists kept in the game data file ----------------------------------------
    static std::optional<std::vector<std::string>> GetListAllSongsFromServer();
    static bool SetListAllSongsFromServer(const std::vector<std::string>& ids);
    static std::optional<std::vector<std::string>> GetListNewSongsFromServer();
    static bool SetListNewSongsFromServer(const std::vector<std::string>& ids);

    // --- mode score keys ---------------------------------------------------------------
    static std::string MakeKeyForTwoVexlerMode(std::string_view songKey);
    static std::string MakeKeyForPadLeapsMode(std::string_view songKey);
    static std::string MakeKeyForShottingGameMode(std::string_view songKey);
    static std::string MakeKeyForCharacterTestMode(std::string_view songId, std::string_view characterId);

    // --- the play context's current song list (empty when there is no play context) ---
    static std::optional<Song> getSongByID(std::string_view songId);
    static std::optional<Song> getNextSong(std::string_view songId);
    static std::optional<Song> getPreviousSong(std::string_view songId);
    static std::vector<Song> getListSongLocked();
    static std::vector<Song> getListSongUnLocked();
    static int getFirstSongLock();
    static std::vector<std::string> getListSongIDToUnlock(std::string_view excludedId, int count);

    // --- files at hand -----------------------------------------------------------------
    // persistent data / "MusicData/" + chart file id + ".mp3" exists (unsafe ids: false).
    static bool HasSongAudioFile(const Song& song);
    static bool hasSongData(std::string_view songId);

    // The scene's free-play list sets this to its reload; unlockRandomSong calls it.
    static inline std::function<void()> listSongReload;

protected:
    void Awake() override;
    // A preparation stopped on the way (object switched off or gone) closes its overlay.
    void OnDisable() override;

private:
    int preparing_ = 0;
    static GameServiceSignIn& signIn();
    Coroutine Prepare(Song song, std::function<void()> ready);
};

}  // namespace nf
