// Mod stages in a round: the pool of preloaded stages, the switches at music times, the
// figures the round's stage takes over, and refused or missing entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/map_data.hpp"
#include "shell/all_mod_loader.hpp"
#include "shell/mod_stage_fixture.hpp"

namespace nf::test {
namespace {

// Drives a real round with mod stages written to disk. A test calls LoadRoundWithEntries first,
// since that call finds the loader the other helpers read; then it moves the music time and steps
// frames until the loader has caught up.
class AllModLoaderRound : public ModStageRoundTest {
protected:
    // Null until LoadRoundWithEntries has loaded the round; the helpers below dereference it
    // unchecked.
    AllModLoader* loader = nullptr;

    // Writes n mod stages "mod0".. at times 0, 100, 200, ... and loads the round up to ready.
    void LoadRoundWithEntries(int n, const std::vector<std::string>& ids = {}) {
        // Entries named in ids are listed but get no stage file here, so a test must write those
        // stages itself or leave them missing on purpose. With n = 4 and no ids, mod0 to mod3 are
        // written at times 0, 100, 200 and 300.
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < n; ++i) {
            const std::string id = i < int(ids.size()) ? ids[size_t(i)] : "mod" + std::to_string(i);
            entries.push_back({{"time", 100.0f * float(i)}, {"mapId", id}});
            if (i >= int(ids.size())) WriteStage(id, Stage(id));
        }
        WriteModRound(entries);
        LoadHeld(MakeChart(Singles(4, 1.0f, 0.5f)));
        loader = FindObjectOfType<AllModLoader>();
        ASSERT_NE(loader, nullptr);
    }

    // Indexes of the entries that hold a stage object now, in list order, whether it is active or
    // waiting in the pool.
    std::vector<int> LoadedEntries() const {
        std::vector<int> out;
        for (size_t i = 0; i < loader->listMapId.size(); ++i)
            if (loader->listMapId[i].map) out.push_back(int(i));
        return out;
    }

    void JumpMusicTo(float t) { gc->musicController->SetTimePlayMusic(t); }

    // Steps until no switch runs and none is due (frame budget: 3 s).
    void StepUntilSettled() {
        // Steps before it checks, so a switch that a jump has just made due gets a frame to begin.
        // Running out of frames is not reported here; the expectations after the call have to
        // catch it.
        for (int i = 0; i < 180; ++i) {
            h->Step(1);
            const TimingMap* next = loader->GetNextMap();
            if (!loader->isSwitchingMap && loader->isLoadMapDone &&
                !(next && gc->musicController->GetPlayTime() > next->time))
                return;
        }
    }

    // Empty when the list is empty or the current entry has no stage, so a failed load never reads
    // as a name.
    std::string ShownStageName() const {
        const TimingMap* current = loader->listMapId.empty() ? nullptr : &loader->listMapId[size_t(loader->currentMapIndex)];
        return current && current->map ? current->map->name : std::string();
    }
};

TEST_F(AllModLoaderRound, EightEntriesLoadFiveAheadAndASwitchLoadsOnlyTheNext) {
    LoadRoundWithEntries(8);
    // The pool holds the current stage and the four after it, so entries 5 to 7 are not loaded
    // yet.
    EXPECT_EQ(LoadedEntries(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(h->log.contains("All mod load map mod0"));
    EXPECT_TRUE(loader->listMapId[0].map->activeSelf());
    EXPECT_TRUE(loader->listMapId[0].map->IsChildOf(gc->background.get()));
    EXPECT_FALSE(loader->listMapId[1].map->activeSelf());
    EXPECT_EQ(gc->mapData->myPlayer->gameObject()->parent(), loader->listMapId[0].map.get());
    EXPECT_TRUE(shell->overlayText.starts_with("Loading map mod4 - progress ")) << shell->overlayText;

    // The stage objects from before the switch, compared by address afterwards: a stage that was
    // destroyed and loaded again would have the right name but fail this.
    std::vector<SceneObject*> kept;
    for (int i = 1; i <= 4; ++i) kept.push_back(loader->listMapId[size_t(i)].map.get());
    JumpMusicTo(100.5f);
    StepUntilSettled();
    EXPECT_EQ(loader->currentMapIndex, 1);
    // Leaving entry 0 frees its stage and brings in entry 5, so the pool stays at five.
    EXPECT_EQ(LoadedEntries(), (std::vector<int>{1, 2, 3, 4, 5}));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(loader->listMapId[size_t(i)].map.get(), kept[size_t(i - 1)]) << i;
    EXPECT_EQ(ShownStageName(), "mod1");
    EXPECT_TRUE(h->log.contains("All mod load map mod1"));
    EXPECT_EQ(gc->mapData->myPlayer->gameObject()->parent(), loader->listMapId[1].map.get());
    EXPECT_EQ(gc->mapData->opPlayer->gameObject()->parent(), loader->listMapId[1].map.get());
    EXPECT_FALSE(shell->overlayShown);
}

TEST_F(AllModLoaderRound, AJumpPastTwoTimesSwitchesTwiceOnConsecutiveFrames) {
    LoadRoundWithEntries(4);
    // 250 lies past the times of entries 1 and 2 (100 and 200) but before entry 3 (300), so
    // exactly two switches are due.
    JumpMusicTo(250.0f);
    int firstEnded = -1, secondStarted = -1;
    bool wasSwitching = false;
    // The end of the first switch is the frame where isSwitchingMap falls from true to false.
    // wasSwitching is updated last in the loop so that it still holds the previous frame's value
    // when it is compared.
    for (int i = 0; i < 120 && secondStarted < 0; ++i) {
        h->Step(1);
        if (wasSwitching && !loader->isSwitchingMap && firstEnded < 0) firstEnded = h->frame();
        if (firstEnded >= 0 && h->frame() > firstEnded && loader->isSwitchingMap) secondStarted = h->frame();
        wasSwitching = loader->isSwitchingMap;
    }
    ASSERT_GE(firstEnded, 0);
    EXPECT_EQ(secondStarted, firstEnded + 1);
    StepUntilSettled();
    EXPECT_EQ(loader->currentMapIndex, 2);
    EXPECT_TRUE(h->log.inOrder({"All mod load map mod0", "All mod load map mod1", "All mod load map mod2"}));
}

TEST_F(AllModLoaderRound, OneEntryNeverSwitches) {
    LoadRoundWithEntries(1);
    EXPECT_EQ(ShownStageName(), "mod0");
    // Far past the only entry's time, with no next entry to switch to.
    JumpMusicTo(5000.0f);
    h->Step(30);
    EXPECT_EQ(loader->currentMapIndex, 0);
    EXPECT_FALSE(loader->isSwitchingMap);
}

TEST_F(AllModLoaderRound, AnEntryWithoutFiguresDropsThoseOfTheLeftStage) {
    // All three ids are passed in, so the round helper writes none of them and these stages keep
    // the figures chosen here.
    WriteStage("bare", Stage("bare", /*player=*/false, /*opponent=*/true));
    WriteStage("empty", Stage("empty", false, false));
    WriteStage("mod0", Stage("mod0"));
    LoadRoundWithEntries(3, {"mod0", "bare", "empty"});
    JumpMusicTo(100.5f);
    StepUntilSettled();
    EXPECT_EQ(ShownStageName(), "bare");
    EXPECT_FALSE(gc->mapData->myPlayer) << "the player of the destroyed stage is dropped";
    EXPECT_TRUE(h->log.contains("All mod map bare has no player; the left stage's player is dropped"));
    ASSERT_TRUE(gc->mapData->opPlayer);
    EXPECT_EQ(gc->mapData->opPlayer->gameObject()->parent(), loader->listMapId[1].map.get());

    // The second switch leaves a stage that had an opponent for one that has neither figure, so
    // the opponent must be dropped too.
    JumpMusicTo(200.5f);
    StepUntilSettled();
    EXPECT_FALSE(gc->mapData->myPlayer);
    EXPECT_FALSE(gc->mapData->opPlayer);
    h->Step(60);   // the round goes on without figures
    EXPECT_EQ(ShownStageName(), "empty");
}

TEST_F(AllModLoaderRound, UnsafeAndMissingIdsLoadNothingAndShowNothing) {
    WriteStage("mod0", Stage("mod0"));
    // Two ids carry path separators and one names a stage that was never written; only mod0 can
    // load.
    LoadRoundWithEntries(4, {"mod0", "../../Scenes/Game", "no-such-stage", "sub/dir"});
    EXPECT_EQ(LoadedEntries(), (std::vector<int>{0}));
    EXPECT_TRUE(h->log.contains("../../Scenes/Game"));
    EXPECT_TRUE(h->log.contains("sub/dir"));
    // 350 is past the last entry's time of 300. The index still advances through entries without a
    // stage, so a bad entry does not block the ones after it.
    JumpMusicTo(350.0f);
    StepUntilSettled();
    EXPECT_EQ(loader->currentMapIndex, 3);
    EXPECT_FALSE(h->log.contains("All mod load map ../"));
    EXPECT_FALSE(h->log.contains("All mod load map no-such-stage"));
}

}  // namespace
}  // namespace nf::test
