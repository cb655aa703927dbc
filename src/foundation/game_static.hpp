#pragma once
// The player-data store: settings, coins, unlock flags, advert counters, favourites, high
// scores and stars, song texts from the backend and the server song lists, as typed
// accessors over nf::PlayerPrefs. Every write is committed at once and then flushed with
// Save(). Nothing is cached in memory.
//
// Lists of ids are one text joined by "," without blanks; an empty text is an empty list.
// Per-song values are kept under a song key: the song id, or a mode key built below.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json_text.hpp"
#include "foundation/random_source.hpp"
#include "music/song.hpp"

namespace nf {

class GameStatic {
public:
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
};

}  // namespace nf
