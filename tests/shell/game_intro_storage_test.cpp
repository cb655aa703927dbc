/*
 * Checks that an intro counts as seen through an integer in PlayerPrefs, keyed by "gameintro-" and
 * the clip's URL and set to 1 on marking.
 */
#include "shell/game_intro_storage.hpp"
#include "support/prefs_fixture.hpp"

namespace nf::test {
namespace {

using GameIntroStorageTest = FreshPrefsTest;

TEST_F(GameIntroStorageTest, MarkingAnIntroSeenKeysOnItsUrl) {
    GameIntroStorage intro;
    GameIntroData clip{"https://cdn.example/intro.mp4"};
    EXPECT_FALSE(intro.IsIntroSeen(clip));
    intro.MarkIntroSeen(clip, false);
    EXPECT_EQ(PlayerPrefs::GetInt("gameintro-https://cdn.example/intro.mp4"), 1);
    EXPECT_TRUE(intro.IsIntroSeen(clip));
    // A stored -1 counts as seen too.
    PlayerPrefs::SetInt("gameintro-x", -1);
    EXPECT_TRUE(intro.IsIntroSeen(GameIntroData{"x"}));
    EXPECT_EQ(&GameIntroStorage::Shared(), &GameIntroStorage::Shared());
}

}  // namespace
}  // namespace nf::test
