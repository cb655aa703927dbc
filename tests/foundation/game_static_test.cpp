/*
 * Runs the static game state calls against the PlayerPrefs store and checks both what the getters
 * return and which raw key and value each setter leaves behind. Flags, counters, lists and JSON
 * texts live in that store, while the song list queries read a play context set up with
 * ContextWithSongs and removed with DropContext. Audio, song JSON and server lists are looked up
 * as files under the fixture's data folder. Several tests seed a key directly through PlayerPrefs,
 * so key spelling and stored format are part of what is pinned here, not just the round trip.
 */
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "engine/core/log.hpp"
#include "foundation/game_static.hpp"
#include "foundation_fixture.hpp"

namespace nf::test {
namespace {

using G = GameStatic;
using GameStaticTest = FoundationTest;

// The parent folders are made first because an ofstream does not create missing directories. The
// content is a single "x", which is not even valid JSON, so lookups that succeed on these files
// depend on their existence and not on their content.
void Touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// Nothing has been stored yet, so each getter has to supply its own fallback. Music and sound
// start on while the other flags checked here start off, and the two version getters start at 5.
TEST_F(GameStaticTest, FreshStoreReadsTheDefaults) {
    EXPECT_TRUE(G::isMusicEnale());
    EXPECT_TRUE(G::isSoundEnale());
    EXPECT_FALSE(G::isTutorial());
    EXPECT_EQ(G::getPlayerCoin(), 0);
    EXPECT_FALSE(G::isInitPlayerCoin());
    EXPECT_EQ(G::getNumDiamond(), 0);
    EXPECT_EQ(G::getBallSelected(), 0);
    EXPECT_FALSE(G::isUnlockBall(3));
    EXPECT_EQ(G::getHighNumber(), 0);
    EXPECT_FALSE(G::isRemoveAds());
    EXPECT_FALSE(G::isBanned());
    EXPECT_EQ(G::getListSongVersion(), 5);
    EXPECT_EQ(G::GetSongDataVersion(), 5);
    // With no version recorded, the check for 0 passes and the check for 1 fails, so an unset
    // status reads as version 0.
    EXPECT_TRUE(G::isSetupStatusListSong(0));
    EXPECT_FALSE(G::isSetupStatusListSong(1));
    EXPECT_EQ(G::getNumberSongClient(), 40);
    EXPECT_EQ(G::getTotalNumberSongUnlock(), 0);
    EXPECT_FALSE(G::isSongUnlock("s"));
    EXPECT_EQ(G::getNumberAdsOfSong("s"), 0);
    EXPECT_FALSE(G::isClickAdsID(2));
    EXPECT_FALSE(G::isFavoriteSong("s"));
    EXPECT_EQ(G::getHighScore("s"), 0);
    EXPECT_EQ(G::getHighScoreStar("s"), 0);
    EXPECT_EQ(G::getOneSignalPlayerID(), "");
    EXPECT_EQ(G::getGameData(), "");
    EXPECT_FALSE(G::canContinue());
    EXPECT_EQ(G::getGameConfig(), "");
    EXPECT_TRUE(G::getListLastSongsUnlock().empty());
    // Missing song info is an empty optional, whereas a missing song or singer name is an empty
    // string, so callers must test the two differently.
    EXPECT_FALSE(G::getSongInfo("s").has_value());
    EXPECT_EQ(G::getSongName("s"), "");
    EXPECT_EQ(G::getSingerName("s"), "");
    EXPECT_EQ(G::getLastSongID(), "");
    EXPECT_TRUE(G::getListNewSongs().empty());
    EXPECT_TRUE(G::getListSongsExtra().empty());
    EXPECT_TRUE(G::getLogBuyCoinData().is_array());
    EXPECT_TRUE(G::getLogBuyCoinData().empty());
    // The fallback is read from this constant at call time. With no stored version, changing it to
    // 9 changes the very next getter result from 5 to 9.
    GameConstants::DEFAULT_SONG_DATA_VERSION = 9;
    EXPECT_EQ(G::getListSongVersion(), 9);
}

// Each setter writes its own key; the getter reads it back.
TEST_F(GameStaticTest, SettersWriteTheirKeys) {
    // One row holds the raw key, the action that should write it, the integer expected under that
    // key, and a check that goes through the public getter.
    struct Case {
        const char* key;
        std::function<void()> set;
        int stored;
        std::function<bool()> check;
    };
    // Some rows chain calls to show accumulation: coins go 10 + 5 = 15, and diamonds 4 + 3 = 7.
    // Adding 0 diamonds returns the running total, so that row reads through addDiamond itself.
    // The click_ads_3 row stores -1 and still counts as clicked, so a negative value is not
    // treated as unset. The last row has no getter to call, so only its stored value is tested.
    const Case cases[] = {
        {"music", [] { G::saveMusicSetting(false); }, 0, [] { return !G::isMusicEnale(); }},
        {"sound", [] { G::saveSoundSetting(false); }, 0, [] { return !G::isSoundEnale(); }},
        {"tutorial", [] { G::setTutorial(1); }, 1, [] { return G::isTutorial(); }},
        {"player_coin", [] { G::setPlayerCoin(10); G::addPlayerCoin(5); }, 15, [] { return G::getPlayerCoin() == 15; }},
        {"init_player_coin_status", [] { G::setInitPlayerCoinStatus(2); }, 2, [] { return G::isInitPlayerCoin(); }},
        {"num_diamond", [] { G::addDiamond(4); G::addDiamond(3); }, 7, [] { return G::addDiamond(0) == 7; }},
        {"ball_id", [] { G::saveBallSelected(6); }, 6, [] { return G::getBallSelected() == 6; }},
        {"unlock_ball_4", [] { G::unLockBall(4); }, 1, [] { return G::isUnlockBall(4); }},
        {"remove_ads", [] { G::setRemoveAdsFlag(1); }, 1, [] { return G::isRemoveAds(); }},
        {"is_banned", [] { G::setBannedStatus(1); }, 1, [] { return G::isBanned(); }},
        {"list_song_version", [] { G::setListSongVersion(8); }, 8, [] { return G::getListSongVersion() == 8; }},
        {"song_data_version", [] { G::SetSongDataVersion(6); }, 6, [] { return G::GetSongDataVersion() == 6; }},
        {"setup_song_data_version", [] { G::setupStatusListSong(6); }, 6, [] { return G::isSetupStatusListSong(6) && !G::isSetupStatusListSong(7); }},
        {"number_song_client", [] { G::setNumberSongClient(55); }, 55, [] { return G::getNumberSongClient() == 55; }},
        {"total_number_song_unlock", [] { G::setTotalNumberSongUnlock(3); G::countTotalNumberSongUnlock(); }, 4, [] { return G::getTotalNumberSongUnlock() == 4; }},
        {"unlock_song_s1", [] { G::setSongStatus("s1", 1); }, 1, [] { return G::isSongUnlock("s1"); }},
        {"ads_song_s1", [] { G::setNumberAdsOfSong("s1", 2); }, 2, [] { return G::getNumberAdsOfSong("s1") == 2; }},
        {"click_ads_3", [] { G::setClickAdsID(3, -1); }, -1, [] { return G::isClickAdsID(3); }},
        {"favorite_song_s1", [] { G::setFavoriteSong("s1", 1); }, 1, [] { return G::isFavoriteSong("s1"); }},
        {"recent_add_new_songs", [] { G::SetRecentAddNewSongsFlag(1); }, 1, [] { return true; }},
    };
    // The store is wiped before each row so that a value left by an earlier row cannot satisfy a
    // later one.
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        c.set();
        // The fallback of -99 separates a missing key from a stored 0. The music row needs this:
        // turning music off must write 0, and a setter that wrote nothing would show up as -99.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -99), c.stored) << c.key;
        EXPECT_TRUE(c.check()) << c.key;
    }

    // The same idea for keys that hold text; the values are compared in raw form, so lists are
    // seen as the comma-separated string that is stored.
    struct TextCase {
        const char* key;
        std::function<void()> set;
        const char* stored;
    };
    const TextCase texts[] = {
        {"one_signal_player_id", [] { G::setOneSignalPlayerID("p1"); }, "p1"},
        {"game_data", [] { G::saveGameData("save"); }, "save"},
        {"game_config", [] { G::SetGameConfig("cfg"); }, "cfg"},
        {"song_info_s1", [] { G::setSongInfo("s1", "{\"a\":1}"); }, "{\"a\":1}"},
        {"song_name_s1", [] { G::setSongName("s1", "Name"); }, "Name"},
        {"singer_name_s1", [] { G::setSingerName("s1", "Singer"); }, "Singer"},
        {"last_song_id", [] { G::setLastSongID("s9"); }, "s9"},
        {"list_new_song_id", [] { G::setListNewSong("a,b"); }, "a,b"},
        {"list_song_extra_id", [] { G::setListSongsExtra("x"); }, "x"},
        {"last_songs_unlock", [] { G::setListLastSongsUnlock("p,q"); }, "p,q"},
    };
    for (const auto& c : texts) {
        PlayerPrefs::DeleteAll();
        c.set();
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "<none>"), c.stored) << c.key;
    }
    // Any saved text is enough for canContinue, which was false on the fresh store where the game
    // data read as "".
    G::saveGameData("x");
    EXPECT_TRUE(G::canContinue());
    // The last pass of the loop wiped the store and then wrote only last_songs_unlock, so the new
    // song list is absent here and must split into no entries, not into one empty entry.
    EXPECT_EQ(G::getListNewSongs(), (std::vector<std::string>{}));
    G::setListNewSong("a,b");
    EXPECT_EQ(G::getListNewSongs(), (std::vector<std::string>{"a", "b"}));
}

// The list acts as a queue bounded to two ids: after a it holds "a", after b "a,b", and after c
// the oldest is dropped, leaving "b,c". Falling off this list does not lock a song again, which is
// why a is still unlocked and the total is 3.
TEST_F(GameStaticTest, LastUnlockedSongsKeepTheNewestTwo) {
    G::UnlockSong("a");
    G::UnlockSong("b");
    G::UnlockSong("c");
    EXPECT_EQ(PlayerPrefs::GetString("last_songs_unlock"), "b,c");
    EXPECT_EQ(G::getTotalNumberSongUnlock(), 3);
    EXPECT_TRUE(G::isSongUnlock("a") && G::isSongUnlock("b") && G::isSongUnlock("c"));
    // Unlocking a song again lists it again but does not count it again (the total prices
    // the next advert unlock).
    G::UnlockSong("c");
    EXPECT_EQ(G::getTotalNumberSongUnlock(), 3);
    EXPECT_EQ(PlayerPrefs::GetString("last_songs_unlock"), "c,c");

    // A longer stored list (written by other code) is cut back to the bound.
    G::setListLastSongsUnlock("p,q,r,s");
    // Appending t gives five ids, p to t, and trimming has to remove three from the front at once,
    // not just one, to get down to "s,t".
    G::setLastSongsUnlock("t");
    EXPECT_EQ(PlayerPrefs::GetString("last_songs_unlock"), "s,t");

    // The bound is read when a song is added, so raising it to 3 takes effect at once. Four
    // additions then leave the newest three, "b,c,d".
    GameConstants::MAX_LAST_UNLOCKED_SONGS = 3;
    G::setListLastSongsUnlock("");
    for (const char* id : {"a", "b", "c", "d"}) G::setLastSongsUnlock(id);
    EXPECT_EQ(PlayerPrefs::GetString("last_songs_unlock"), "b,c,d");
}

// Both savers return whether the offered value became the new best, and a tie does not count. The
// star variant limits the value before it compares.
TEST_F(GameStaticTest, BestScoresAreWrittenOnlyWhenHigher) {
    struct Case {
        int stored;
        int offered;
        bool newBest;
        int after;
    };
    // An equal 100 is refused, 100 over 99 is accepted, 0 does not beat the 0 that an unset score
    // also reads as, and -1 leaves a stored 50 alone.
    const Case cases[] = {{100, 100, false, 100}, {99, 100, true, 100}, {0, 0, false, 0}, {50, -1, false, 50}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("high_score_s", c.stored);
        EXPECT_EQ(G::saveHighScore("s", c.offered), c.newBest) << c.stored << " " << c.offered;
        EXPECT_EQ(G::getHighScore("s"), c.after);
        // The same rows are applied to the single high number, which has one key of its own
        // instead of one per song.
        PlayerPrefs::SetInt("high_number", c.stored);
        EXPECT_EQ(G::saveHighNumber(c.offered), c.newBest);
        EXPECT_EQ(G::getHighNumber(), c.after);
    }
    // Five stars are cut to 3 before being stored, so the raw key holds 3 and no later offer can
    // ever exceed it.
    EXPECT_TRUE(G::saveHighScoreStar("k", 5));
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_star_k"), 3);
    EXPECT_FALSE(G::saveHighScoreStar("k", 4));  // capped to 3, not higher than 3
    EXPECT_EQ(G::getHighScoreStar("k"), 3);
}

TEST_F(GameStaticTest, SongListQueries) {
    ContextWithSongs({"a", "b", "c", "d", "e"});
    G::setSongStatus("a", 1);
    G::setSongStatus("b", 1);
    // The result is the index just before the first locked song, so 2 gives 1. It never goes below
    // 0: a locked first song, a fully unlocked list and a missing play context all give 0, and the
    // caller cannot tell these apart by the result.
    EXPECT_EQ(G::getFirstSongLock(), 1);  // first locked is c at index 2
    EXPECT_EQ(G::getSongByID("c")->id, "c");
    EXPECT_FALSE(G::getSongByID("zz"));
    EXPECT_EQ(G::getNextSong("a")->id, "b");
    // Neighbours do not wrap round: the last song has no next and the first has no previous. An id
    // that is not in the list has neither.
    EXPECT_FALSE(G::getNextSong("e"));
    EXPECT_FALSE(G::getNextSong("zz"));
    EXPECT_EQ(G::getPreviousSong("b")->id, "a");
    EXPECT_FALSE(G::getPreviousSong("a"));
    EXPECT_FALSE(G::getPreviousSong("zz"));
    // Only a and b were unlocked, so the five songs split into c, d, e on the locked side and a, b
    // on the other.
    EXPECT_EQ(G::getListSongLocked().size(), 3u);
    EXPECT_EQ(G::getListSongUnLocked().size(), 2u);

    G::setSongStatus("a", 0);
    EXPECT_EQ(G::getFirstSongLock(), 0);  // locked at index 0
    for (const char* id : {"a", "b", "c", "d", "e"}) G::setSongStatus(id, 1);
    EXPECT_EQ(G::getFirstSongLock(), 0);  // all unlocked

    // No play context: every list query is empty.
    DropContext();
    EXPECT_FALSE(G::getSongByID("a"));
    EXPECT_TRUE(G::getListSongLocked().empty());
    EXPECT_EQ(G::getFirstSongLock(), 0);
}

// The result is the first locked songs in list order, leaving out the id passed in, up to the
// requested count.
TEST_F(GameStaticTest, SongIdsToUnlock) {
    ContextWithSongs({"a", "b", "c", "d", "e"});
    EXPECT_EQ(G::getListSongIDToUnlock("a", 2), (std::vector<std::string>{"b", "c"}));
    // The search starts at the front of the list and not after the given song, so passing c yields
    // a and b.
    EXPECT_EQ(G::getListSongIDToUnlock("c", 2), (std::vector<std::string>{"a", "b"}));
    // An id that is not in the list excludes nothing, and a count of 9 is limited by the five
    // locked songs there are.
    EXPECT_EQ(G::getListSongIDToUnlock("x", 9).size(), 5u);
    G::setSongStatus("b", 1);
    // b is now unlocked and a is the excluded id, so the two picks move on to c and d.
    EXPECT_EQ(G::getListSongIDToUnlock("a", 2), (std::vector<std::string>{"c", "d"}));
    // Asking for no songs gives none (not every locked song).
    EXPECT_TRUE(G::getListSongIDToUnlock("a", 0).empty());
    EXPECT_TRUE(G::getListSongIDToUnlock("a", -3).empty());
}

TEST_F(GameStaticTest, RandomUnlockCanPickEveryLockedSongIncludingTheLast) {
    ContextWithSongs({"a", "b", "c"});
    int reloads = 0;
    // The callback counts list refreshes; the test expects one for each song that was really
    // unlocked and none for the call that finds nothing left.
    G::listSongReload = [&] { ++reloads; };
    std::vector<std::pair<int, int>> bounds;
    // Stands in for the random source: it records the range it was asked for and returns the
    // highest allowed index. The upper bound is exclusive, so hi - 1 is valid, and the range
    // shrinks from 0..3 to 0..2 to 0..1 as songs leave the locked list.
    auto last = [&](int lo, int hi) {
        bounds.emplace_back(lo, hi);
        return hi - 1;
    };
    EXPECT_EQ(G::unlockRandomSong(false, last), "c");
    EXPECT_EQ(bounds.back(), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(G::unlockRandomSong(false, last), "b");
    EXPECT_EQ(bounds.back(), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(G::unlockRandomSong(false, last), "a");
    EXPECT_EQ(bounds.back(), (std::pair<int, int>{0, 1}));
    EXPECT_FALSE(G::unlockRandomSong(false, last));  // nothing left
    // Still three recorded ranges after four calls: with no locked song the picker is not asked,
    // since a range of 0..0 would have no valid index.
    EXPECT_EQ(bounds.size(), 3u);
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(G::getTotalNumberSongUnlock(), 3);
    EXPECT_EQ(PlayerPrefs::GetString("last_songs_unlock"), "b,a");

    // With the shared source, both of two locked songs come up over many draws.
    std::map<std::string, int> seen;
    // Both songs are locked again before each draw while c stays unlocked, so there are always two
    // candidates and the returned optional holds a value. With even odds, the chance of one song
    // never appearing in 200 draws is about 2 to the power -199.
    for (int i = 0; i < 200; ++i) {
        G::setSongStatus("a", 0);
        G::setSongStatus("b", 0);
        seen[*G::unlockRandomSong()]++;
    }
    EXPECT_GT(seen["a"], 0);
    EXPECT_GT(seen["b"], 0);
}

// The exact text matters, including where the mode part sits: the first two keys use the same
// marker, once in front of the name and once behind it. A changed spelling would be a different
// key.
TEST_F(GameStaticTest, ModeKeys) {
    EXPECT_EQ(G::MakeKeyForPadLeapsMode("tiravel"), "-2vexlertiravel");
    EXPECT_EQ(G::MakeKeyForTwoVexlerMode("tiravel"), "tiravel-2vexler");
    EXPECT_EQ(G::MakeKeyForShottingGameMode("tiravel"), "shotting-tiravel");
    EXPECT_EQ(G::MakeKeyForCharacterTestMode("tiravel", "hero"), "ctest-hero-tiravel");
}

TEST_F(GameStaticTest, StoredJsonThatIsNotJsonReadsAsEmpty) {
    G::setSongInfo("s1", "{\"bpm\": 120}");
    auto info = G::getSongInfo("s1");
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["bpm"], 120);

    LogCapture log;
    G::setSongInfo("s2", "{not json");
    // A parse failure must not escape as an exception. It becomes an empty optional, and a log
    // line names the full key so the bad entry can be found.
    EXPECT_NO_THROW(EXPECT_FALSE(G::getSongInfo("s2")));
    EXPECT_TRUE(log.contains("GameStatic: song_info_s2: stored text is not valid JSON"));

    // Each purchase is appended to a JSON array, oldest first, with the coin total after the
    // purchase passed in by the caller.
    G::logBuyCoin("pack1", 100, 150, "tx-1");
    G::logBuyCoin("pack2", 5, 155, "tx-2");
    JsonNode coinLog = G::getLogBuyCoinData();
    ASSERT_EQ(coinLog.size(), 2u);
    EXPECT_EQ(coinLog[0], (JsonNode{{"pack_id", "pack1"}, {"coin_add", 100}, {"player_coin", 150}, {"transaction_id", "tx-1"}}));
    EXPECT_EQ(coinLog[1]["transaction_id"], "tx-2");

    // A cut-off array reads as empty, but its raw text is written to the log so that the purchase
    // history is not lost without a trace.
    PlayerPrefs::SetString("log_buy_coin_data", "[{\"pack_id\":");
    log.clear();
    EXPECT_TRUE(G::getLogBuyCoinData().empty());
    EXPECT_TRUE(log.contains("GameStatic: log_buy_coin_data: stored text is not valid JSON"));
    EXPECT_TRUE(log.contains("GameStatic: log_buy_coin_data discarded: [{\"pack_id\":"));
    // This is valid JSON but an object, not an array, so it also reads as empty. The next logged
    // purchase then starts a new array with one entry instead of being added to the object.
    PlayerPrefs::SetString("log_buy_coin_data", "{\"a\":1}");
    EXPECT_TRUE(G::getLogBuyCoinData().empty());
    G::logBuyCoin("pack3", 1, 2, "tx-3");
    EXPECT_EQ(G::getLogBuyCoinData().size(), 1u);
    // Clearing removes the key itself instead of storing an empty array.
    G::clearLogBuyCoinData();
    EXPECT_FALSE(PlayerPrefs::HasKey("log_buy_coin_data"));
}

// The first id is stored without a leading comma and the second is joined with one. Adding an
// extra song also raises the new songs flag, which no call here sets directly.
TEST_F(GameStaticTest, ExtraSongsAndTheNewSongsFlag) {
    G::addSongExtra("a");
    G::addSongExtra("b");
    EXPECT_EQ(PlayerPrefs::GetString("list_song_extra_id"), "a,b");
    EXPECT_EQ(G::getListSongsExtra(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(PlayerPrefs::GetInt("recent_add_new_songs"), 1);
}

TEST_F(GameStaticTest, SongFilesAreLookedUpOnlyForSafeIds) {
    Song song;
    song.id = "s1";
    // With no fileId set, the file name comes from the song's id, so this turns true as soon as
    // s1.mp3 exists.
    EXPECT_FALSE(G::HasSongAudioFile(song));
    Touch(data / "MusicData" / "s1.mp3");
    EXPECT_TRUE(G::HasSongAudioFile(song));
    // Once fileId is set it takes over completely: s1.mp3 is still there, but there is no fallback
    // to it.
    song.fileId = "stem";
    EXPECT_FALSE(G::HasSongAudioFile(song));
    Touch(data / "MusicData" / "stem.mp3");
    EXPECT_TRUE(G::HasSongAudioFile(song));

    // An id from the server that would leave the data folder is never joined into a path.
    Touch(dir / "outside.mp3");
    // The target was created so that, with the data folder directly below dir, this id would lead
    // to an existing file. The false result then comes from refusing the id and not from a missing
    // file.
    song.fileId = "../../outside";
    EXPECT_FALSE(G::HasSongAudioFile(song));
    song.fileId = "/etc/passwd";
    EXPECT_FALSE(G::HasSongAudioFile(song));

    // Known ids match whatever their letter case. An id outside this list counts only if a JSON
    // file with its name lies in the data folder.
    KnownSongIds::ids = {"Known"};
    EXPECT_TRUE(G::hasSongData("KNOWN"));
    EXPECT_TRUE(G::hasSongData("known"));
    EXPECT_FALSE(G::hasSongData("cached"));
    Touch(data / "cached.json");
    EXPECT_TRUE(G::hasSongData("cached"));
    Touch(dir / "escape.json");
    EXPECT_FALSE(G::hasSongData("../escape"));
}

TEST_F(GameStaticTest, ServerListsLiveInTheGameDataFile) {
    // Before anything is written the result is an empty optional, so "never received" can be told
    // from a list that was received.
    EXPECT_FALSE(G::GetListNewSongsFromServer());
    EXPECT_TRUE(G::SetListAllSongsFromServer({"a", "b", "c"}));
    EXPECT_TRUE(G::SetListNewSongsFromServer({"n"}));
    EXPECT_EQ(G::GetListAllSongsFromServer(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(G::GetListNewSongsFromServer(), (std::vector<std::string>{"n"}));
    EXPECT_TRUE(std::filesystem::exists(data / "list_all_songs_from_server.dat"));
    EXPECT_TRUE(std::filesystem::exists(data / "list_new_songs_from_server.dat"));
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// Song keys come from the server; they only ever reach the store as bound values.
TEST_F(GameStaticTest, KeysBuiltFromOutsideIdsStayPlainText) {
    // The id closes a quoted SQL value and adds a DELETE. The coins are stored first as a marker:
    // if the text were run as a statement, the 77 would be gone and the getter would fall back to
    // 0.
    const std::string hostile = "x'); DELETE FROM prefs; --";
    GameStatic::setPlayerCoin(77);
    GameStatic::setSongStatus(hostile, 1);
    GameStatic::setSongName(hostile, "name");
    EXPECT_TRUE(GameStatic::isSongUnlock(hostile));
    EXPECT_EQ(GameStatic::getSongName(hostile), "name");
    EXPECT_EQ(PlayerPrefs::GetInt("unlock_song_" + hostile), 1);
    EXPECT_EQ(GameStatic::getPlayerCoin(), 77);
    // The key is not cut at the quote, so unlocking the long id leaves the song "x" locked.
    EXPECT_FALSE(GameStatic::isSongUnlock("x"));
}

}  // namespace
}  // namespace nf::test
