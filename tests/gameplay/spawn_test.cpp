// Note spawning: chords, lane filter, long-note cuts, opponent visibility, test groups,
// box placement and clearing the pools.
#include "round_fixture.hpp"

namespace nf::test {
namespace {

// Each test loads a small chart, steps until a given number of notes was counted, then looks up
// the live boxes by lane and start time.
class SpawnTest : public RoundTest {
protected:
    // Plays until `count` boxes were spawned (or counted as spawned).
    void SpawnUntil(int count) {
        StepUntilPlaying();
        // SecondsUntil gives a negative number when the condition is never met. A failed ASSERT
        // leaves only this helper and the calling test goes on, so tests check a looked-up box for
        // null before using it.
        ASSERT_GE(SecondsUntil([&] { return gc->generatedBoxCount >= count; }), 0.0f);
    }
    // Gives null when no active box matches. Start times are compared with a small tolerance
    // because they are floats.
    BoxBase* OnLane(int lane, float start) {
        for (BoxBase* b : ActiveBoxes())
            if (b->lane == lane && std::fabs(b->noteStartTime - start) < 1e-4f) return b;
        return nullptr;
    }
};

TEST_F(SpawnTest, ChordsOfThreeOrMorePairTheOuterLanesWithTheirNeighbours) {
    struct Case {
        std::vector<int> lanes;
        std::vector<std::pair<int, int>> pairs;  // lane, partner lane (-1: none)
    };
    // Lanes pair as 0 with 1 and 2 with 3. In the first chord lane 3 stays alone because its
    // neighbour 2 has no note.
    const Case cases[] = {
        {{0, 1, 3}, {{0, 1}, {1, 0}, {3, -1}}},
        {{0, 1}, {{0, -1}, {1, -1}}},  // a chord of two never pairs
        {{0, 1, 2, 3}, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lanes.size());
        std::vector<NoteSpec> notes;
        for (int lane : c.lanes) notes.push_back({1.0f, lane, 0.0f, true});
        Load(MakeChart(notes));
        SpawnUntil(static_cast<int>(notes.size()));
        for (auto [lane, partner] : c.pairs) {
            BoxBase* b = OnLane(lane, 1.0f);
            ASSERT_NE(b, nullptr);
            BoxBase* r = b->relationshipBox.get();
            // A box without a partner holds null, which is turned into -1 to match the table.
            EXPECT_EQ(r ? r->lane : -1, partner);
        }
        SetUp();
    }
}

TEST_F(SpawnTest, TooCloseOnOneLaneIsSkippedButCountedSoTheChartStillEnds) {
    // The second note comes 5 ms after the first on lane 2, so it gets no box. It still raises
    // generatedBoxCount to 3, and the song's end is reached with two boxes made.
    Load(MakeChart({{1.0f, 2, 0.0f, true}, {1.005f, 2, 0.0f, true}, {2.0f, 1, 0.0f, true}}));
    SpawnUntil(3);
    EXPECT_EQ(gc->generatedBoxCount, 3);
    EXPECT_EQ(ActiveBoxes().size(), 2u);
    EXPECT_EQ(OnLane(2, 1.005f), nullptr);
    EXPECT_GE(SecondsUntil([&] { return gc->gameState == GameController::GameState::PRE_GAME_OVER; }), 0.0f);
}

TEST_F(SpawnTest, ALaterLongNoteOnTheLaneCutsTheEarlierOne) {
    Load(MakeChart({{10.0f, 2, 2.0f, true}, {11.0f, 2, 2.0f, true}}));
    SpawnUntil(2);
    BoxBase* first = OnLane(2, 10.0f);
    ASSERT_NE(first, nullptr);
    // The first hold would last from 10 to 12 s, but the next one starts on its lane at 11. It
    // keeps 1 s of length instead of 2, while the later hold keeps its full 2 s.
    EXPECT_NEAR(first->sizeY, (11.0f - 10.0f) * gc->boxSpeed, 1e-4f);
    EXPECT_NEAR(OnLane(2, 11.0f)->sizeY, 2.0f * gc->boxSpeed, 1e-4f);
}

TEST_F(SpawnTest, OpponentNotesShowOnlyWellAfterThePlayersLastNote) {
    struct Case {
        float gap;
        bool shown;
    };
    // The limit lies between 0.4 and 0.6 s after the player's note. Both opponent boxes are
    // spawned and marked; only isShowNote differs.
    for (const Case c : {Case{0.4f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.gap);
        Load(MakeChart({{1.0f, 0, 0.0f, true}, {1.0f + c.gap, 3, 0.0f, false}}));
        SpawnUntil(2);
        BoxBase* op = OnLane(3, 1.0f + c.gap);
        ASSERT_NE(op, nullptr);
        EXPECT_TRUE(op->isOpponent);
        EXPECT_EQ(op->isShowNote, c.shown);
        SetUp();
    }
    SettingStore::setIsDisplayOpNote(false);  // the setting hides them all
    // The gap is now 2 s, well past the limit, so only the setting can be what hides the note.
    Load(MakeChart({{1.0f, 0, 0.0f, true}, {3.0f, 3, 0.0f, false}}));
    SpawnUntil(2);
    EXPECT_FALSE(OnLane(3, 3.0f)->isShowNote);
}

TEST_F(SpawnTest, TestGroupsAddTwoLanesAtTheSameHeightWithoutCountingThem) {
    Load(MakeChart({{1.0f, 3, 0.0f, true}, {2.0f, 1, 0.0f, true}}));
    gc->ToggleTestGroupNoteStatus();
    // Stopping at the first counted note keeps the second one, due a second later, out of the
    // check. The two added boxes leave the count at 1.
    SpawnUntil(1);
    BoxBase* main = OnLane(3, 1.0f);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(gc->generatedBoxCount, 1);
    for (int lane : {0, 1}) {
        BoxBase* extra = OnLane(lane, 1.0f);
        ASSERT_NE(extra, nullptr) << lane;
        EXPECT_FLOAT_EQ(extra->transform()->localPosition().y, main->transform()->localPosition().y);
    }
}

TEST_F(SpawnTest, FirstBoxTakesItsLanePointsDepthLaterOnesSitAtZero) {
    Load(MakeChart({{1.0f, 1, 0.0f, true}, {2.0f, 2, 0.0f, true}}));
    // Both lane points are moved by the same depth, so the different results come from the order
    // of spawning and not from the points.
    gc->defaulBoxPos[1]->SetLocalPosition(gc->defaulBoxPos[1]->localPosition() + glm::vec3(0, 0, 3.0f));
    gc->defaulBoxPos[2]->SetLocalPosition(gc->defaulBoxPos[2]->localPosition() + glm::vec3(0, 0, 3.0f));
    SpawnUntil(2);
    EXPECT_FLOAT_EQ(OnLane(1, 1.0f)->transform()->localPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(OnLane(2, 2.0f)->transform()->localPosition().z, 0.0f);
}

// The chain runs through all notes, whichever side they belong to: the opponent's box sits between
// the player's two. boxID counts from 1, so the third box has 3.
TEST_F(SpawnTest, SpawnedBoxesChainInSpawnOrderAndMarkTheLastNote) {
    Load(MakeChart({{1.0f, 0, 0.0f, true}, {1.5f, 1, 0.0f, false}, {2.0f, 2, 0.0f, true}}));
    SpawnUntil(3);
    BoxBase* a = OnLane(0, 1.0f);
    BoxBase* b = OnLane(1, 1.5f);
    BoxBase* c = OnLane(2, 2.0f);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->nextBox.get(), b);
    EXPECT_EQ(b->previousBox.get(), a);
    EXPECT_EQ(c->previousBox.get(), b);
    EXPECT_FALSE(a->isLastBox);
    EXPECT_TRUE(c->isLastBox);
    EXPECT_EQ(c->boxID, 3);
}

TEST_F(SpawnTest, ClearingThePoolsTwiceLeavesEveryBoxFreeAndTheContainerHome) {
    Load(MakeChart(Singles(12, 0.2f, 0.2f)));
    SpawnUntil(6);
    // The number of boxes in use is noted before clearing. If the second clear handed back the
    // same boxes again, the free lists would hold more than this.
    const size_t made = ActiveBoxes().size();
    ASSERT_GT(made, 0u);
    gc->ClearBoxPools(false);
    gc->ClearBoxPools(false);
    EXPECT_TRUE(ActiveBoxes().empty());
    EXPECT_EQ(gc->boxSquarePool.freeObjects().size() + gc->boxSquareLongPool.freeObjects().size(), made);
    EXPECT_EQ(gc->boxsContainer->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(gc->generatedBoxCount, 0);
    EXPECT_FLOAT_EQ(gc->containerTime, 0.0f);
}

TEST_F(SpawnTest, AnAnalysedSongAlternatesSidesEverySixteenBeats) {
    std::vector<OnsetFeature> onsets;
    // Strengths exact in binary and under 4 (the range stays under 4: value = strength x 100).
    const float times[] = {2.0f, 4.0f, 6.0f, 10.0f, 12.0f, 14.0f};
    const float strengths[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f};
    for (int i = 0; i < 6; ++i) onsets.push_back({times[i], 0.2f, strengths[i]});
    std::vector<BeatFeature> beats;
    // Beats are 0.5 s apart, so 16 of them last 8 s: the onsets at 2, 4 and 6 fall into the first
    // turn, those at 10, 12 and 14 into the second.
    for (int b = 0; b < 64; ++b) beats.push_back({0.5f * static_cast<float>(b), 0.5f, 120.0f});
    // The play context holds the analysed song before the play scene loads, as the song menu leaves it.
    LevelController::ins()->customSongData = std::make_shared<AnalysisResult>(onsets, beats, 32.0f);
    LoadHeld(MakeChart({}));
    // The length is set before the audio is released, and 20 s leaves room for the last onset at
    // 14.
    Virtual().length_ = 20.0f;
    ReleaseAudio();
    StepUntilPlaying();
    std::map<float, std::pair<bool, int>> seen;  // note time -> opponent, note id
    for (int f = 0; f < 60 * 18 && seen.size() < 6; ++f) {
        h->Step(1);
        for (BoxBase* b : ActiveBoxes()) {
            // A box is seen in many frames, but emplace does not overwrite, so the first sighting
            // of each time is kept.
            seen.emplace(b->noteStartTime, std::make_pair(b->isOpponent, b->noteId));
            // The onsets carry a length of 0.2, yet every box must have the plain size: an
            // analysed song gives no holds here.
            EXPECT_FLOAT_EQ(b->sizeY, GameConstants::BOX_SIZE);
        }
    }
    ASSERT_EQ(seen.size(), 6u);
    struct Expect {
        float time;
        bool player;
        int noteId;
    };
    // value = |int(strength x 100)|: ids mod 4 in turn 0 (beats 0-15), mod 8 in turn 1.
    const Expect expected[] = {{2.0f, true, 100 % 4},  {4.0f, true, 125 % 4},  {6.0f, true, 150 % 4},
                               {10.0f, false, 175 % 8}, {12.0f, false, 200 % 8}, {14.0f, false, 225 % 8}};
    for (const Expect& e : expected) {
        // The lookup below uses operator[], which would add a default entry for a missing time;
        // this check stops the test first.
        ASSERT_TRUE(seen.count(e.time)) << e.time;
        EXPECT_EQ(seen[e.time].first, !e.player) << e.time;
        EXPECT_EQ(seen[e.time].second, e.noteId) << e.time;
    }
}

// Unlike a note skipped for being too close, a negative id is not counted. The extra second of
// stepping shows that the count stays at 1 after the valid note has come.
TEST_F(SpawnTest, NegativeNoteIdsAreDroppedWithoutCounting) {
    Load(MakeChart({{1.0f, -1, 0.0f, true}, {1.5f, 2, 0.0f, true}}));
    SpawnUntil(1);
    h->Step(60);
    EXPECT_EQ(gc->generatedBoxCount, 1);
    EXPECT_EQ(ActiveBoxes().size(), 1u);
}

}  // namespace
}  // namespace nf::test
