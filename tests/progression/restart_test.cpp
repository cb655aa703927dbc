// What one run saves, the next run reads back: a song unlocked with adverts, a cleared story
// week with its high score, a favourite. The first run is a child process on the same data
// folder and preferences file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/game_static.hpp"
#include "progression/advert_unlock.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

class WatchedAds : public AdsManager {
public:
    void ShowRewardedAd(Callback success, Callback, Callback, bool) override {
        if (success) success();
    }
};

// The first run; returns the number of steps that did not do what they should (0: all did).
int FirstRun(const std::filesystem::path& prefs) {
    if (!PlayerPrefs::Open(prefs)) return 100;
    int faults = 0;
    AdsManager::SetInstance(std::make_unique<WatchedAds>());
    GameStatic::UnlockSong("w0a");   // one song open: the next one costs three adverts
    int adverts = 0;
    while (!GameStatic::isSongUnlock("w1b") && adverts < 10) {
        AdvertUnlock::WatchTowards("w1b", {});
        ++adverts;
    }
    faults += adverts != 3;

    LevelController& lc = LevelController::Create();
    lc.songData = Catalogue(TwoSongWeeks(2));
    lc.PrepareListSong();
    lc.StartGame(GameMode::StoryMode, "w0a", false);
    lc.AddScore(120);
    faults += !lc.NextSong();
    lc.AddScore(80);
    faults += !lc.IsClearWeek();
    lc.ClearWeek();
    faults += !lc.NextSong();   // into week 1: week 0 is cleared
    GameStatic::setFavoriteSong("w1a", 1);
    PlayerPrefs::Close();
    return faults;
}

using RestartTest = ProgressionTest;

TEST_F(RestartTest, ASecondRunReadsBackWhatTheFirstSaved) {
    PlayerPrefs::Close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(FirstRun(prefsPath));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The second run: a fresh process state over the same file.
    ProcessState::ResetAll();
    ASSERT_TRUE(PlayerPrefs::Open(prefsPath));
    LevelController& lc = Context(TwoSongWeeks(2), GameMode::StoryMode);
    EXPECT_TRUE(GameStatic::isSongUnlock("w1b"));
    EXPECT_EQ(GameStatic::getNumberAdsOfSong("w1b"), 3);
    EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 2);
    EXPECT_EQ(LevelController::GetCurrentWeekUnlock(), 1);
    EXPECT_EQ(GameStatic::getHighScore("week-0"), 200);
    EXPECT_EQ(GameStatic::getHighScore("mode-story"), 200);
    EXPECT_TRUE(GameStatic::isFavoriteSong("w1a"));
    EXPECT_FALSE(GameStatic::isFavoriteSong("w0a"));
    // The session itself was not saved.
    EXPECT_EQ(lc.currentScore, 0);
    EXPECT_EQ(lc.currentWeek, 0);
}

}  // namespace
}  // namespace nf::test
