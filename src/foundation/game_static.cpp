/*
 * Keeps the player's settings, unlocks and scores in the preferences and the server's song lists
 * in data files, answers questions about the current song list, and prepares a song before it is
 * played. File-local helpers build the keys and flush the writes, and most of the accessors are
 * thin layers over them. Song queries join the list of the current play context with the stored
 * unlock flags. PlaySong starts the Prepare coroutine, which checks song data and audio behind a
 * loading overlay and ends either in the caller's callback or in a toast.
 */
#include "foundation/game_static.hpp"
#include "engine/core/process_state.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/current_slot.hpp"
#include "foundation/known_song_ids.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "engine/web/web_routines.hpp"
#include "platform/links.hpp"
#include "platform/services.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_data_file.hpp"
#include "foundation/play_context.hpp"
#include "foundation/shell_port.hpp"

namespace nf {
namespace {

std::string Key(std::string_view prefix, std::string_view id) {
    std::string k(prefix);
    k += id;
    return k;
}

std::string Key(std::string_view prefix, int n) { return Key(prefix, std::to_string(n)); }

int GetInt(const std::string& key, int def = 0) { return PlayerPrefs::GetInt(key, def); }

// Flushes after each write, so a setter that returns has already asked for its value to be stored.
// A loop over many keys therefore saves once per key.
void SetIntSaved(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void SetTextSaved(const std::string& key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

// Empty text gives an empty list, not one empty id, which is why it is tested first. Empty parts
// inside the text are kept: "a,,b" gives "a", "" and "b".
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Without a play context the list is empty, so the lookups below find nothing instead of failing.
// The empty list is static because a reference to it is returned.
const std::vector<Song>& CurrentList() {
    static const std::vector<Song> empty;
    const IPlayContext* context = IPlayContext::Current();
    return context ? context->Songs() : empty;
}

// The threshold is an exclusive upper limit and the first matching row wins, so rows must stand in
// ascending order. With the grid {{1, 1}, {99999, 3}}, n = 0 gives 1 and n = 1 gives 3, since 1 >
// 1 fails; from 99999 on the fallback applies.
int LookUpGrid(const IntGrid& grid, int n, int fallback) {
    for (const auto& row : grid)
        if (row[0] > n) return row[1];
    return fallback;
}

// A missing key reads as 0, so a first value of 0 or less is not stored. An equal value is not
// stored either, and the result is true only for a real improvement.
bool SaveIfHigher(const std::string& key, int value) {
    if (GetInt(key) >= value) return false;
    SetIntSaved(key, value);
    return true;
}

}  // namespace

// --- settings and counters ---------------------------------------------------------------
bool GameStatic::isMusicEnale() { return GetInt("music", 1) == 1; }
void GameStatic::saveMusicSetting(bool on) { SetIntSaved("music", on ? 1 : 0); }
// Sound, like music, counts as on until something other than 1 is stored, because the missing key
// defaults to 1.
bool GameStatic::isSoundEnale() { return GetInt("sound", 1) == 1; }
void GameStatic::saveSoundSetting(bool on) { SetIntSaved("sound", on ? 1 : 0); }
bool GameStatic::isTutorial() { return GetInt("tutorial") == 1; }
void GameStatic::setTutorial(int value) { SetIntSaved("tutorial", value); }
int GameStatic::getPlayerCoin() { return GetInt("player_coin"); }
void GameStatic::setPlayerCoin(int coins) { SetIntSaved("player_coin", coins); }
// Reads, adds and writes back, so a negative amount takes coins away.
void GameStatic::addPlayerCoin(int coins) { SetIntSaved("player_coin", getPlayerCoin() + coins); }
bool GameStatic::isInitPlayerCoin() { return GetInt("init_player_coin_status") > 0; }
void GameStatic::setInitPlayerCoinStatus(int value) { SetIntSaved("init_player_coin_status", value); }
int GameStatic::getNumDiamond() { return GetInt("num_diamond"); }
int GameStatic::addDiamond(int diamonds) {
    int total = getNumDiamond() + diamonds;
    SetIntSaved("num_diamond", total);
    return total;
}
int GameStatic::getBallSelected() { return GetInt("ball_id"); }
void GameStatic::saveBallSelected(int ball) { SetIntSaved("ball_id", ball); }
bool GameStatic::isUnlockBall(int ball) { return GetInt(Key("unlock_ball_", ball)) == 1; }
void GameStatic::unLockBall(int ball) { SetIntSaved(Key("unlock_ball_", ball), 1); }
int GameStatic::getHighNumber() { return GetInt("high_number"); }
bool GameStatic::saveHighNumber(int number) { return SaveIfHigher("high_number", number); }
bool GameStatic::isRemoveAds() { return GetInt("remove_ads") > 0; }
void GameStatic::setRemoveAdsFlag(int value) { SetIntSaved("remove_ads", value); }
bool GameStatic::isBanned() { return GetInt("is_banned") == 1; }
void GameStatic::setBannedStatus(int value) { SetIntSaved("is_banned", value); }
// The default is read from GameConstants at call time, so a changed field shows through until a
// version has been stored under this key. The song data version below shares that default but has
// its own key.
int GameStatic::getListSongVersion() { return GetInt("list_song_version", GameConstants::DEFAULT_SONG_DATA_VERSION); }
void GameStatic::setListSongVersion(int version) { SetIntSaved("list_song_version", version); }
int GameStatic::GetSongDataVersion() { return GetInt("song_data_version", GameConstants::DEFAULT_SONG_DATA_VERSION); }
void GameStatic::SetSongDataVersion(int version) { SetIntSaved("song_data_version", version); }
// Compares with >=, so a setup recorded for version 5 also answers true for version 4 and false
// for 6.
bool GameStatic::isSetupStatusListSong(int version) { return GetInt("setup_song_data_version") >= version; }
void GameStatic::setupStatusListSong(int version) { SetIntSaved("setup_song_data_version", version); }
int GameStatic::getNumberSongClient() { return GetInt("number_song_client", GameConstants::DEFAULT_NUMBER_SONG_CLIENT); }
void GameStatic::setNumberSongClient(int count) { SetIntSaved("number_song_client", count); }

// --- unlocks, adverts, favourites, scores ----------------------------------------------
int GameStatic::getTotalNumberSongUnlock() { return GetInt("total_number_song_unlock"); }
void GameStatic::setTotalNumberSongUnlock(int total) { SetIntSaved("total_number_song_unlock", total); }
void GameStatic::countTotalNumberSongUnlock() { setTotalNumberSongUnlock(getTotalNumberSongUnlock() + 1); }
bool GameStatic::isSongUnlock(std::string_view songKey) { return GetInt(Key("unlock_song_", songKey)) > 0; }
// Writes the flag alone: neither the unlock total nor the list of recent unlocks follows. A value
// of 0 or less makes the key locked again for isSongUnlock.
void GameStatic::setSongStatus(std::string_view songKey, int value) { SetIntSaved(Key("unlock_song_", songKey), value); }
int GameStatic::getNumberAdsOfSong(std::string_view songKey) { return GetInt(Key("ads_song_", songKey)); }
void GameStatic::setNumberAdsOfSong(std::string_view songKey, int count) {
    SetIntSaved(Key("ads_song_", songKey), count);
}
bool GameStatic::isClickAdsID(int n) { return GetInt(Key("click_ads_", n)) != 0; }
void GameStatic::setClickAdsID(int n, int value) { SetIntSaved(Key("click_ads_", n), value); }
bool GameStatic::isFavoriteSong(std::string_view songKey) { return GetInt(Key("favorite_song_", songKey)) > 0; }
void GameStatic::setFavoriteSong(std::string_view songKey, int value) {
    SetIntSaved(Key("favorite_song_", songKey), value);
}
int GameStatic::getHighScore(std::string_view songKey) { return GetInt(Key("high_score_", songKey)); }
bool GameStatic::saveHighScore(std::string_view songKey, int score) {
    return SaveIfHigher(Key("high_score_", songKey), score);
}
int GameStatic::getHighScoreStar(std::string_view songKey) { return GetInt(Key("high_score_star_", songKey)); }
// The cap is applied before the comparison. A result of 5 is stored as 3, and a later 4 then
// returns false because 3 is not higher than 3.
bool GameStatic::saveHighScoreStar(std::string_view songKey, int stars) {
    return SaveIfHigher(Key("high_score_star_", songKey), std::min(stars, 3));
}
void GameStatic::SetRecentAddNewSongsFlag(int value) { SetIntSaved("recent_add_new_songs", value); }

std::vector<std::string> GameStatic::getListLastSongsUnlock() {
    return SplitIds(PlayerPrefs::GetString("last_songs_unlock"));
}

// With a bound of 2 one old entry is kept: "a,b" followed by c becomes "b,c". With a bound of 1
// only the new id remains. The id is not looked up first, so one unlocked twice in a row is listed
// twice.
void GameStatic::setLastSongsUnlock(std::string_view songId) {
    std::vector<std::string> list = getListLastSongsUnlock();
    // Keep the newest (bound - 1) entries, then the new id: the list never exceeds the bound.
    size_t keep = static_cast<size_t>(std::max(GameConstants::MAX_LAST_UNLOCKED_SONGS - 1, 0));
    // The size is tested before subtracting because both are unsigned: an empty list with keep = 1
    // would otherwise wrap round to a huge index.
    size_t first = list.size() > keep ? list.size() - keep : 0;
    std::string text;
    for (size_t i = first; i < list.size(); ++i) text += list[i] + ",";
    text += songId;
    SetTextSaved("last_songs_unlock", text);
}

void GameStatic::setListLastSongsUnlock(std::string_view text) { SetTextSaved("last_songs_unlock", text); }

void GameStatic::UnlockSong(std::string_view songKey, bool) {
    // Only a first unlock counts: the total prices every advert unlock, so unlocking a key
    // again (the character roster does it each time it opens) must not raise the price.
    const bool first = !isSongUnlock(songKey);
    // Must come after `first` is read; the other way round the key would already look unlocked and
    // the total would never grow. The recent list is updated for a repeated unlock too.
    setSongStatus(songKey, 1);
    setLastSongsUnlock(songKey);
    if (first) countTotalNumberSongUnlock();
}

// Gives the id of the song it unlocked, or none when nothing in the current list is locked. A
// caller can pass its own random source; an empty one falls back to the shared range.
std::optional<std::string> GameStatic::unlockRandomSong(bool, const RandomRange& random) {
    std::vector<Song> locked = getListSongLocked();
    if (locked.empty()) return std::nullopt;
    int count = static_cast<int>(locked.size());
    // Every locked song may be drawn, the last one included.
    int index = random ? random(0, count) : SharedRandomRange(0, count);
    // Keeps the index valid whatever a supplied source returns. With 3 locked songs, a result of 3
    // becomes 2 and a negative one becomes 0.
    index = std::clamp(index, 0, count - 1);
    const std::string id = locked[static_cast<size_t>(index)].id;
    setSongStatus(id, 1);
    setLastSongsUnlock(id);
    // Needs no first-unlock test as in UnlockSong, because the song was drawn from the locked
    // ones.
    countTotalNumberSongUnlock();
    // Called last, so a listener that rebuilds its list from here already sees the new unlock
    // flag, recent list and total.
    if (listSongReload) listSongReload();
    return id;
}

// The price depends on how many songs are unlocked, not on which song is asked for; the grid's row
// decides and the default covers counts beyond the last row.
int GameStatic::getNumberAdsNeedToUnLock(int unlockedCount) {
    return LookUpGrid(GameConstants::ADS_TO_UNLOCK_GRID, unlockedCount, GameConstants::DEFAULT_ADS_TO_UNLOCK_SONG);
}

int GameStatic::getNumberStarNeedToUnLock(int count) {
    return LookUpGrid(GameConstants::STARS_TO_UNLOCK_GRID, count, GameConstants::DEFAULT_STARS_TO_UNLOCK_SONG);
}

// --- texts -------------------------------------------------------------------------------
std::string GameStatic::getOneSignalPlayerID() { return PlayerPrefs::GetString("one_signal_player_id"); }
void GameStatic::setOneSignalPlayerID(std::string_view id) { SetTextSaved("one_signal_player_id", id); }
std::string GameStatic::getGameData() { return PlayerPrefs::GetString("game_data"); }
// Any stored text counts as a game to continue; its content is not examined. Saving an empty text
// through saveGameData therefore turns continuing off.
bool GameStatic::canContinue() { return !getGameData().empty(); }
void GameStatic::saveGameData(std::string_view text) { SetTextSaved("game_data", text); }
std::string GameStatic::getGameConfig() { return PlayerPrefs::GetString("game_config"); }
void GameStatic::setGameConfig(std::string_view text) { SetTextSaved("game_config", text); }

// Missing and empty text are treated alike and give none without reaching the parser. The key is
// passed along as the parser's context text.
std::optional<JsonNode> GameStatic::getSongInfo(std::string_view songId) {
    const std::string key = Key("song_info_", songId);
    std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return std::nullopt;
    return ParseJsonText(text, "GameStatic: " + key);
}

void GameStatic::setSongInfo(std::string_view songId, std::string_view json) {
    SetTextSaved(Key("song_info_", songId), json);
}
std::string GameStatic::getSongName(std::string_view songId) { return PlayerPrefs::GetString(Key("song_name_", songId)); }
void GameStatic::setSongName(std::string_view songId, std::string_view name) {
    SetTextSaved(Key("song_name_", songId), name);
}
std::string GameStatic::getSingerName(std::string_view songId) {
    return PlayerPrefs::GetString(Key("singer_name_", songId));
}
void GameStatic::setSingerName(std::string_view songId, std::string_view name) {
    SetTextSaved(Key("singer_name_", songId), name);
}
std::string GameStatic::getLastSongID() {
    return PlayerPrefs::GetString("last_song_id", GameConstants::DEFAULT_LAST_SONG_ID);
}
void GameStatic::setLastSongID(std::string_view songId) { SetTextSaved("last_song_id", songId); }
std::vector<std::string> GameStatic::getListNewSongs() { return SplitIds(PlayerPrefs::GetString("list_new_song_id")); }
void GameStatic::setListNewSong(std::string_view text) { SetTextSaved("list_new_song_id", text); }
std::vector<std::string> GameStatic::getListSongsExtra() {
    return SplitIds(PlayerPrefs::GetString("list_song_extra_id"));
}
void GameStatic::setListSongsExtra(std::string_view text) { SetTextSaved("list_song_extra_id", text); }

// Appends to the stored text without splitting it, and does not look for the id first, so adding
// one twice lists it twice. The first id is written without a leading comma, which SplitIds would
// read as an empty entry.
void GameStatic::addSongExtra(std::string_view songId) {
    std::string text = PlayerPrefs::GetString("list_song_extra_id");
    text = text.empty() ? std::string(songId) : text + "," + std::string(songId);
    SetTextSaved("list_song_extra_id", text);
    PlayerPrefs::SetInt("recent_add_new_songs", 1);  // committed; flushed with the next save
}

// Rewrites the whole log for each purchase: the stored array is loaded, one entry is appended and
// the text is saved again. The unnamed last argument is not used.
void GameStatic::logBuyCoin(std::string_view packId, int coinAdd, int playerCoin, std::string_view transactionId,
                            bool) {
    JsonNode log = getLogBuyCoinData();
    log.push_back({{"pack_id", std::string(packId)},
                   {"coin_add", coinAdd},
                   {"player_coin", playerCoin},
                   {"transaction_id", std::string(transactionId)}});
    SetTextSaved("log_buy_coin_data", DumpJsonText(log));
}

// The result is an array on each path, which logBuyCoin relies on when it appends. Missing text is
// the normal empty case and is not logged; text that does not parse or is not an array is logged
// and replaced by an empty array.
JsonNode GameStatic::getLogBuyCoinData() {
    std::string text = PlayerPrefs::GetString("log_buy_coin_data");
    if (text.empty()) return JsonNode::array();
    auto parsed = ParseJsonText(text, "GameStatic: log_buy_coin_data");
    if (!parsed || !parsed->is_array()) {
        if (parsed) Debug::LogError("GameStatic: log_buy_coin_data is not a JSON array");
        // Keep the unreadable text in the log before it may be replaced by a new entry.
        Debug::LogError("GameStatic: log_buy_coin_data discarded: " + text);
        return JsonNode::array();
    }
    return *parsed;
}

void GameStatic::clearLogBuyCoinData() {
    PlayerPrefs::DeleteKey("log_buy_coin_data");
    PlayerPrefs::Save();
}

// --- server lists -------------------------------------------------------------------------
std::optional<std::vector<std::string>> GameStatic::GetListAllSongsFromServer() {
    return GameDataFile::Instance().LoadDataFile<std::vector<std::string>>("list_all_songs_from_server");
}
bool GameStatic::SetListAllSongsFromServer(const std::vector<std::string>& ids) {
    return GameDataFile::Instance().SaveDataFile(ids, "list_all_songs_from_server");
}
std::optional<std::vector<std::string>> GameStatic::GetListNewSongsFromServer() {
    return GameDataFile::Instance().LoadDataFile<std::vector<std::string>>("list_new_songs_from_server");
}
bool GameStatic::SetListNewSongsFromServer(const std::vector<std::string>& ids) {
    return GameDataFile::Instance().SaveDataFile(ids, "list_new_songs_from_server");
}

// --- mode score keys ------------------------------------------------------------------------
std::string GameStatic::MakeKeyForTwoVexlerMode(std::string_view songKey) { return std::string(songKey) + "-2vexler"; }
std::string GameStatic::MakeKeyForPadLeapsMode(std::string_view songKey) { return "-2vexler" + std::string(songKey); }
std::string GameStatic::MakeKeyForShottingGameMode(std::string_view songKey) {
    return "shotting-" + std::string(songKey);
}
// The character id stands before the song id, so each pair scores under its own key: character
// "hero" and song "s1" give "ctest-hero-s1".
std::string GameStatic::MakeKeyForCharacterTestMode(std::string_view songId, std::string_view characterId) {
    return "ctest-" + std::string(characterId) + "-" + std::string(songId);
}

// --- the current song list ------------------------------------------------------------------
std::optional<Song> GameStatic::getSongByID(std::string_view songId) {
    for (const Song& s : CurrentList())
        if (s.id == songId) return s;
    return std::nullopt;
}

// The first entry with this id decides. None stands for two cases, an id that is not in the list
// and the last song, as the search does not wrap round.
std::optional<Song> GameStatic::getNextSong(std::string_view songId) {
    const auto& list = CurrentList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != songId) continue;
        if (i + 1 < list.size()) return list[i + 1];
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Song> GameStatic::getPreviousSong(std::string_view songId) {
    const auto& list = CurrentList();
    // Starts at 1 because the first song has no predecessor; this also keeps i - 1 from wrapping
    // below zero.
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].id == songId) return list[i - 1];
    return std::nullopt;
}

std::vector<Song> GameStatic::getListSongLocked() {
    std::vector<Song> out;
    for (const Song& s : CurrentList())
        if (!isSongUnlock(s.id)) out.push_back(s);
    return out;
}

std::vector<Song> GameStatic::getListSongUnLocked() {
    std::vector<Song> out;
    for (const Song& s : CurrentList())
        if (isSongUnlock(s.id)) out.push_back(s);
    return out;
}

// Gives the index of the song just before the first locked one, not of the locked song itself. If
// songs 0 to 2 are unlocked and 3 is locked, the result is 2. It is 0 when the first song is
// locked, when no song is locked and when the list is empty, so 0 alone does not tell these apart.
int GameStatic::getFirstSongLock() {
    const auto& list = CurrentList();
    for (size_t k = 0; k < list.size(); ++k)
        if (!isSongUnlock(list[k].id)) return k > 0 ? static_cast<int>(k) - 1 : 0;
    return 0;
}

// Collects up to count locked ids in list order, leaving out excludedId. Fewer come back when the
// list runs out.
std::vector<std::string> GameStatic::getListSongIDToUnlock(std::string_view excludedId, int count) {
    std::vector<std::string> out;
    if (count <= 0) return out;  // asking for none gives none
    for (const Song& s : CurrentList()) {
        if (s.id == excludedId || isSongUnlock(s.id)) continue;
        out.push_back(s.id);
        // Count is lowered only for an id that was taken, so skipped songs do not use up places.
        if (--count == 0) break;
    }
    return out;
}

// --- files at hand ---------------------------------------------------------------------------
bool GameStatic::HasSongAudioFile(const Song& song) {
    const std::string fileId = song.GetChartFileId();
    if (!files::IsSafeFileId(fileId)) return false;
    auto path = files::JoinRooted(files::PersistentDataPath(), "MusicData/" + fileId + ".mp3");
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

// Ids known in advance match whatever their letter case and need no file. Any other id must have a
// cached "/" + id + ".json", looked up with the case as given.
bool GameStatic::hasSongData(std::string_view songId) {
    const std::string lower = Lower(songId);
    for (const std::string& id : KnownSongIds::ids)
        if (Lower(id) == lower) return true;
    if (!files::IsSafeFileId(songId)) return false;
    std::string name = "/";
    name.append(songId).append(".json");
    return ShellPort::IsImageCached(name);
}

// ---- the scene component ----

namespace {

Object* ResolveNothing(SceneObject*) { return nullptr; }

const HandleType*& RoundHandleType() {
    static const HandleType unresolved{&ResolveNothing, &OwnerOfObject};
    static const HandleType* type = &unresolved;
    return type;
}

}  // namespace

// Stores the address, not a copy, so the type must outlive all later VisitFields calls; a static
// object fits.
void GameStatic::SetRoundHandleType(const HandleType& type) { RoundHandleType() = &type; }

void GameStatic::VisitFields(FieldVisitor& v, GameStatic& self) {
    v.field("currentScreen", self.currentScreen);
    v.field("listSongController", self.listSongController);
    v.field("boxScoreArea", self.boxScoreArea);
    // Visited through a handle type chosen at run time, so this code needs no knowledge of the
    // concrete round type.
    v.handle("gameController", self.gameController, *RoundHandleType());
    v.field("isShowCustomAds", self.isShowCustomAds);
    v.field("numberRevival", self.numberRevival);
    v.field("songData", self.songData);
    v.field("ratePopup", self.ratePopup);
    v.field("toastPool", self.toastPool);
}

GameStatic* GameStatic::ins() { return CurrentSlot<GameStatic>::Get(); }

void GameStatic::Awake() {
    CurrentSlot<GameStatic>::Set(this);
    preparing_ = 0;  // a copy runs no preparation of its own
}

// Closes the overlay if a preparation is still counted, so that it does not stay on screen after
// the component is disabled. The count is then cleared.
void GameStatic::OnDisable() {
    if (preparing_ > 0) ShellPort::EndLoading(kLoadingFadeSeconds);
    preparing_ = 0;
}

// Does nothing when no instance is current, so it can be called without a scene component.
void GameStatic::OnRoundReset() {
    if (GameStatic* g = ins()) g->numberRevival = 0;
}

// `ready` runs only after a successful preparation. A caller that must react to failure gets no
// call, only the toast is shown to the player.
RoutineHandle GameStatic::PlaySong(const Song& song, std::function<void()> ready) {
    return StartCoroutine(Prepare(song, std::move(ready)));
}

// Takes the song and the callback by value on purpose: the coroutine frame then owns them, and the
// references given to PlaySong may end while it is suspended.
Coroutine GameStatic::Prepare(Song song, std::function<void()> ready) {
    // A song that declares no song data needs none and counts as ready at once; likewise an online
    // song skips the local audio check.
    bool dataReady = !song.hasSongData || hasSongData(song.id);
    bool audioReady = song.IsOnline || HasSongAudioFile(song);
    Debug::Log(std::string("isSongDataReady :: ") + (dataReady ? "True" : "False") +
               " -- isSongAudioReady :: " + (audioReady ? "True" : "False"));
    ShellPort::StartLoading(kLoadingFadeSeconds);
    // Paired with one decrement on each way out, in `fail` or at the end. OnDisable uses the count
    // to see whether an overlay is still open.
    ++preparing_;

    // Gives up: the overlay closes and the player is told; `ready` is not called.
    auto fail = [this](const std::string& why) {
        // This lambda cannot end the coroutine, so each call must be followed by co_return; going
        // on would lower the count a second time.
        --preparing_;
        Debug::LogError("PlaySong :: " + why);
        ShellPort::EndLoading(kLoadingFadeSeconds);
        ShellPort::ShowToast(kSongNotReadyToast);
    };

    if (!audioReady) {
        const std::string fileId = song.GetChartFileId();
        // The file id goes into the address below without escaping, unlike the content path, so an
        // unsuitable one has to stop here.
        if (!files::IsSafeFileId(fileId)) {
            fail("bad audio file id \"" + fileId + "\" of song " + song.id);
            co_return;
        }
        // Asks for the copy packed inside the application archive, the place left to look after
        // the persistent folder. Only success or failure is used; the received bytes are not kept
        // here.
        web::WebRequest request =
            web::Get("jar:file://" + web::EscapeData(files::ContentPath().generic_string()) + "!/assets/MusicData/" +
                     fileId + ".mp3");
        co_yield web::Wait(request);
        if (!web::Succeeded(request)) {
            Debug::Log("www :: error :: " + web::FailureText(request));
            fail("no audio for song " + song.id);
            co_return;
        }
        audioReady = true;
    }

    // Counting starts after the audio request, so the time that took does not shorten the wait for
    // song data.
    float waited = 0.0f;
    for (;;) {
        // Song data may arrive from elsewhere (the backend's song list) while we wait.
        if (!dataReady) dataReady = hasSongData(song.id);
        // Tested before the time limit, so data that arrives during the last pause still starts
        // the song.
        if (dataReady && audioReady) break;
        if (waited >= songDataWaitSeconds) {
            fail("no song data for " + song.id + " after " + std::to_string(int(waited)) + " s");
            co_return;
        }
        co_yield WaitForSeconds{kReadyPollSeconds};
        // Adds the nominal pause, not measured time, so long frames can stretch the real wait
        // beyond songDataWaitSeconds.
        waited += kReadyPollSeconds;
    }
    --preparing_;
    ShellPort::EndLoading(kLoadingFadeSeconds);
    // Runs after the count and the overlay are settled, so a callback that starts another
    // preparation begins from a clean count.
    if (ready) ready();
}

bool GameStatic::openStore() { return platform::Services::Links().Open(GameConstants::STORE_PAGE_URL); }

// A function-local static is built on first use, so registering a sign-in works even during static
// initialisation.
GameStatic::GameServiceSignIn& GameStatic::signIn() {
    static GameServiceSignIn fn;
    return fn;
}

void GameStatic::SetGameServiceSignIn(GameServiceSignIn fn) { signIn() = std::move(fn); }

void GameStatic::ConnectToGooglePlayService() {
    if (IsConnectedGooglePlayService) return;
    // Captures nothing and writes a static member, so a sign-in that answers later does not depend
    // on this call's locals. After a failure the flag stays false and the next call tries again.
    auto done = [](bool ok) {
        Debug::Log(std::string("Connected to google play service :: ") + (ok ? "True" : "False"));
        IsConnectedGooglePlayService = ok;
    };
    if (GameServiceSignIn& fn = signIn()) fn(done);
    else done(false);  // this build has no game service
}

// Restores the static run state only. Stored preferences, the registered sign-in function and the
// round handle type are left alone by this reset.
NF_REGISTER_RESET("foundation.game_static_run_state", [] {
    GameStatic::songDataWaitSeconds = 15.0f;
    GameStatic::IsConnectedGooglePlayService = false;
    GameStatic::listSongReload = nullptr;
});

}  // namespace nf
