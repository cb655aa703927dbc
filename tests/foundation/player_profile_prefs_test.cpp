/*
 * Checks the player's counters, unlock flags and gun choice, part of which is stored in
 * PlayerPrefs and part kept in static fields for the current run. ResetRunState starts a new run
 * without touching the stored counts.
 */
#include "foundation/player_profile_prefs.hpp"
#include "foundation_fixture.hpp"

namespace nf::test {
namespace {

using P = PlayerProfilePrefs;
using PlayerProfilePrefsTest = FoundationTest;

TEST_F(PlayerProfilePrefsTest, FreshInstall) {
    EXPECT_EQ(P::GetGamePlayCount(), 0);
    EXPECT_EQ(P::GetSongPlayCount(), 0);
    EXPECT_EQ(P::GetPlayerExp(), 0);
    EXPECT_EQ(P::GetCurrentGunId(), "gun-1");
    EXPECT_EQ(P::currentGunId(), "gun-1");
    EXPECT_FALSE(P::isFreeRevivalUsed);
    EXPECT_TRUE(P::isFirstHomeVisit);
    EXPECT_FALSE(P::IsCharacterUnlocked("never-written"));
}

// The first visit in a run returns true and adds one to the stored count; later visits change
// nothing. After the reset the count goes from 1 to 2.
TEST_F(PlayerProfilePrefsTest, HomeScreenCountsOneStartPerRun) {
    EXPECT_TRUE(P::CountHomeVisit());
    EXPECT_FALSE(P::CountHomeVisit());
    EXPECT_FALSE(P::CountHomeVisit());
    EXPECT_EQ(P::GetGamePlayCount(), 1);
    EXPECT_FALSE(P::isFirstHomeVisit);
    // The next run counts again.
    P::ResetRunState();
    EXPECT_TRUE(P::CountHomeVisit());
    EXPECT_EQ(PlayerPrefs::GetInt("number_time_play_game"), 2);
}

TEST_F(PlayerProfilePrefsTest, CountersAndFlagsUseTheirKeys) {
    P::IncrementSongPlayCount();
    P::IncrementSongPlayCount();
    EXPECT_EQ(PlayerPrefs::GetInt("number_time_play_song"), 2);
    P::SetGamePlayCount(7);
    P::IncrementGamePlayCount();
    EXPECT_EQ(PlayerPrefs::GetInt("number_time_play_game"), 8);
    PlayerPrefs::SetInt(P::PLAYER_EXP_KEY, 40);
    EXPECT_EQ(P::GetPlayerExp(), 40);
    P::SetCharacterUnlocked("hero", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("unlock_char_hero"), 1);
    EXPECT_TRUE(P::IsCharacterUnlocked("hero"));
    P::SetCharacterUnlocked("hero", 0);
    EXPECT_FALSE(P::IsCharacterUnlocked("hero"));
}

// The first read caches gun-3. Saving gun-4 changes only the stored value, so the cached one stays
// until it is assigned through the returned reference.
TEST_F(PlayerProfilePrefsTest, CurrentGunIsReadOnceAndKeptByTheSelector) {
    PlayerPrefs::SetString("current_gun_id", "gun-3");
    EXPECT_EQ(P::currentGunId(), "gun-3");
    P::SetCurrentGunId("gun-4");  // the selector also sets the field itself
    EXPECT_EQ(PlayerPrefs::GetString("current_gun_id"), "gun-4");
    EXPECT_EQ(P::currentGunId(), "gun-3");
    P::currentGunId() = "gun-4";
    EXPECT_EQ(P::currentGunId(), "gun-4");
    // Setting this one flag shows through both of the other names.
    P::freeRevivalOffered = true;
    EXPECT_TRUE(P::isFreeRevivalUsed);
    EXPECT_TRUE(P::isFreeRevivalOffered);
}

}  // namespace
}  // namespace nf::test
