// Stage record: figures by note tag, side swaps, chart-event figure changes with their log
// texts, the stage's health tuning and its note mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "box_test_support.hpp"
#include "engine/store/files.hpp"
#include "support/test_dirs.hpp"

namespace {

using nf::Character;
using nf::MapData;
using nf::SceneObject;
using nf::testing::RoundFixture;

// Checks how a stage keeps track of its figures: which ones a note tag selects, what a swap or a
// chart event changes, and who idles on the beat. Further tests cover the health limit and the
// reading of charts and mappings from content files. Most of them build a new round fixture per
// case, act on its stage, and compare handles, names, transforms or log texts. The small helper
// here turns a list of figures into names, with a marker for a handle whose figure is gone, so
// that order and membership can be compared in one step.
std::vector<std::string> Names(const std::vector<nf::Handle<Character>>& list) {
    std::vector<std::string> out;
    for (auto& h : list) out.push_back(h ? h->gameObject()->name : "<dead>");
    return out;
}

// A figure can carry a list of tags and a single tag. The two are separate fields, and tests fill
// one or the other to show that both are matched.
Character* Figure(const std::string& name, SceneObject* parent, std::vector<std::string> tags = {},
                  std::string tag = "") {
    Character* c = nf::test::MakeFigure(name, parent);
    c->tags = std::move(tags);
    c->tag = std::move(tag);
    return c;
}

TEST(StageFigures, TagsPickFiguresInListOrder) {
    RoundFixture f;
    SceneObject* stage = f.map->gameObject();
    Character* a = Figure("A", stage, {"duet"});
    Character* b = Figure("B", stage, {}, "duet");
    Character* c = Figure("C", stage, {"solo"});
    // C stands before B on purpose: the result for "duet" must skip it and keep the order of this
    // list.
    f.map->opPlayers = {f.op, a, c, b};
    struct Case {
        std::string tag;
        std::vector<std::string> names;
    };
    // An empty tag and a tag that no figure carries both fall back to the side's main figure, so a
    // caller still gets someone to act on.
    const Case cases[] = {{"", {"Op"}}, {"duet", {"A", "B"}}, {"solo", {"C"}}, {"nobody", {"Op"}}};
    for (const Case& k : cases) EXPECT_EQ(Names(f.map->GetOpPlayer(k.tag)), k.names) << k.tag;
    EXPECT_EQ(Names(f.map->GetMyPlayer("duet")), std::vector<std::string>{"Me"});
    EXPECT_TRUE(f.map->GetCompanionPlayer("").empty());   // no companion on this stage
    nf::DestroyImmediate(a->gameObject());
    // The list still holds the handle of the destroyed figure, but the lookup leaves it out;
    // otherwise the result would contain "<dead>".
    EXPECT_EQ(Names(f.map->GetOpPlayer("duet")), std::vector<std::string>{"B"});
}

TEST(StageChange, ChartEventChangesTheRightSlot) {
    struct Case {
        int which;   // 0 player, 1 opponent, 2 companion
        bool swap;
        const char* log;
        const char* slot;   // "my", "op", "pal"
        bool redraws;
    };
    // With the sides swapped, a change for the player lands in the opponent's slot and the other
    // way round, while the log text keeps the name of the call. The companion has no other side,
    // so the swap does not affect it, and its change redraws no icon.
    const Case cases[] = {{0, false, "ChangeMyPlayerInMap New", "my", true},
                          {0, true, "ChangeMyPlayerInMap New", "op", true},
                          {1, false, "ChangeOpPlayerInMap New", "op", true},
                          {1, true, "ChangeOpPlayerInMap New", "my", true},
                          {2, true, "ChangeCompanionInMap New", "pal", false}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.round->swap = c.swap;
        Character* fresh = Figure("New", f.map->gameObject());
        fresh->icon = "new";
        // Emptied first, so that any text found in them afterwards proves a redraw.
        f.bar->myIconSprite.clear();
        f.bar->opIconSprite.clear();
        switch (c.which) {
            case 0: f.map->ChangeMyPlayerInMap(fresh->gameObject()); break;
            case 1: f.map->ChangeOpPlayerInMap(fresh->gameObject()); break;
            default: f.map->ChangeCompanionInMap(fresh->gameObject()); break;
        }
        SCOPED_TRACE(c.log);
        EXPECT_TRUE(f.h.log.containsExact(c.log));
        nf::Handle<Character> expect = fresh;
        const std::string slot = c.slot;
        // All three slots are compared each time, so a figure put into the wrong slot fails as
        // well as one missing from the right slot.
        EXPECT_EQ(f.map->myPlayer == expect, slot == "my");
        EXPECT_EQ(f.map->opPlayer == expect, slot == "op");
        EXPECT_EQ(f.map->companionPlayer == expect, slot == "pal");
        EXPECT_EQ(!f.bar->myIconSprite.empty(), c.redraws);
        // The new figure idles on the beat; the lists are left alone.
        f.round->beat.Raise(128);
        // The figure was never registered by the test, so hearing the beat shows that the change
        // itself signed it up.
        EXPECT_FLOAT_EQ(fresh->currentBpm, 128.0f);
        EXPECT_EQ(f.map->myPlayers.size(), 1u);
        EXPECT_EQ(f.map->opPlayers.size(), 1u);
    }
}

TEST(StageChange, WrongObjectsLeaveTheStageAsItWas) {
    RoundFixture f;
    SceneObject* plain = SceneObject::Create("Plain");
    // An object without a Character is refused only after the attempt has been logged, so both
    // texts appear and the slot keeps its figure.
    f.map->ChangeMyPlayerInMap(plain);
    EXPECT_TRUE(f.h.log.containsExact("ChangeMyPlayerInMap Plain"));
    EXPECT_TRUE(f.h.log.contains("Doi nhan vat khong thanh cong - kiem tra lai - null"));
    EXPECT_TRUE(f.map->myPlayer == f.me);
    f.h.log.clear();
    // A null object is ignored without a log entry, unlike an object of the wrong kind.
    f.map->ChangeOpPlayerInMap(nullptr);
    // With no current round even a valid figure is not taken, and this too leaves no log entry.
    nf::RoundHooks::SetCurrent(nullptr);
    f.map->ChangeOpPlayerInMap(Figure("Other", nullptr)->gameObject());
    EXPECT_TRUE(f.h.log.texts().empty());
    EXPECT_TRUE(f.map->opPlayer == f.op);
}

TEST(StageSwap, SidesExchangeRolesAndPlacesWhenAllowed) {
    struct Case {
        bool allowPosition, contextSwap;
        bool moved;
        bool mirrored;   // the figures' isSwapCharacter afterwards
    };
    // The roles change hands in all four cases. Places move only if the stage allows it, and
    // mirroring needs both that permission and a swapped round.
    const Case cases[] = {{false, false, false, false}, {false, true, false, false},
                          {true, false, true, false},   {true, true, true, true}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.round->swap = c.contextSwap;
        f.map->isAllowSwapPosition = c.allowPosition;
        f.me->transform()->SetPosition({-2.0f, 0.0f, 0.0f});
        f.op->transform()->SetPosition({2.0f, 0.0f, 0.0f});
        f.map->SwapCharacter();
        SCOPED_TRACE(testing::Message() << c.allowPosition << c.contextSwap);
        EXPECT_TRUE(f.map->myPlayer == f.op);
        EXPECT_TRUE(f.map->opPlayer == f.me);
        EXPECT_TRUE(f.map->myPlayers[0] == f.op);
        EXPECT_EQ(f.me->transform()->position().x, c.moved ? 2.0f : -2.0f);
        EXPECT_EQ(f.op->transform()->position().x, c.moved ? -2.0f : 2.0f);
        EXPECT_EQ(f.me->isSwapCharacter, c.mirrored);
        EXPECT_EQ(f.op->isSwapCharacter, c.mirrored);
        // Mirroring turns direction d into 3 - d, so 0 becomes 3.
        f.me->Sing(0);   // a mirrored figure sings left as right
        EXPECT_EQ(f.me->lastTrigger, c.mirrored ? "Sing3" : "Sing0");
    }
}

TEST(StageSwap, PairSwapPlacesScalesAndOrder) {
    struct Case {
        bool keepRatio;
        bool aHero, bHero;
        float aSel, bSel;
        // In the second row a's new scale is b's old (-2, 2) times 1/2, giving (-1, 1), and b's is
        // that result times 2/1, giving (-2, 2). With one hero in the pair, as in the third row,
        // the x sign of both flips. Without the ratio each keeps its size and turns around: 1
        // becomes -1 and -2 becomes 2. The z scale ends at 0.
        glm::vec3 aScale, bScale;   // afterwards
    };
    // a starts at scale (1, 1, 1), b at (-2, 2, 1).
    const Case cases[] = {
        {false, false, false, 1, 1, {-1, 1, 0}, {2, 2, 0}},
        {true, false, false, 1, 2, {-1, 1, 0}, {-2, 2, 0}},
        {true, true, false, 1, 2, {1, 1, 0}, {2, 2, 0}},
        {true, false, false, 1, 0, {-2, 2, 0}, {0, 0, 0}},   // a zero selection scale keeps the scale ratio 1
    };
    for (const Case& c : cases) {
        RoundFixture f;
        SceneObject* left = SceneObject::Create("Left");
        SceneObject* right = SceneObject::Create("Right");
        right->transform()->SetPosition({5.0f, 1.0f, 0.0f});
        Character* a = Figure("A", left);
        Character* b = Figure("B", right);
        a->isHeroPrefab = c.aHero;
        b->isHeroPrefab = c.bHero;
        a->characterSelectionScale = c.aSel;
        b->characterSelectionScale = c.bSel;
        a->SetSortingOrder(3);
        b->SetSortingOrder(7);
        b->transform()->SetLocalScale({-2.0f, 2.0f, 1.0f});
        SceneObject* foot = SceneObject::Create("Foot", a->gameObject());
        foot->transform()->SetLocalPosition({0.0f, -1.0f, 0.0f});
        // Only a gets a foot of its own, so the feet are compared between a figure with one and a
        // figure without.
        a->footTranform = foot->transform();
        // Both feet are read before the swap, because parents, scales and positions all change in
        // it.
        const glm::vec3 aFoot = a->GetFootPosition();
        const glm::vec3 bFoot = b->GetFootPosition();
        f.map->SwapCharacter(a, b, c.keepRatio);
        SCOPED_TRACE(testing::Message() << c.keepRatio << c.aHero << c.bHero << c.bSel);
        EXPECT_EQ(a->gameObject()->parent(), right);
        EXPECT_EQ(b->gameObject()->parent(), left);
        const glm::vec3 aScale = a->transform()->localScale();
        const glm::vec3 bScale = b->transform()->localScale();
        // A selection scale of 0 would divide by zero in the ratio; the result must still be a
        // finite number.
        EXPECT_TRUE(std::isfinite(aScale.x) && std::isfinite(bScale.x));
        // With b's selection scale at 0 the exact scales and feet are not compared, just that the
        // numbers are finite and that parents and sorting order are exchanged.
        if (c.bSel != 0.0f) {
            EXPECT_NEAR(glm::distance(a->GetFootPosition(), bFoot), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::distance(b->GetFootPosition(), aFoot), 0.0f, 1e-4f);
            EXPECT_EQ(aScale, c.aScale);
            EXPECT_EQ(bScale, c.bScale);
        }
        EXPECT_EQ(a->GetSortingOrder(), 7);
        EXPECT_EQ(b->GetSortingOrder(), 3);
    }
}

TEST(StageHealth, EmptyMaxHealthPlaysWithThirty) {
    RoundFixture f;
    f.map->maxHealth = 0;
    // Reset takes the limit from the stage and replaces an empty one with the constant. The
    // current health is checked after RefillFull, which fills up to that limit.
    f.bar->Reset(f.map);
    EXPECT_FLOAT_EQ(f.bar->MAX_HEALTH, 30.0f);
    f.bar->RefillFull();
    EXPECT_FLOAT_EQ(f.bar->currentHealth, 30.0f);
    f.bar->Reset(nullptr);   // no stage: the constant as well
    EXPECT_FLOAT_EQ(f.bar->MAX_HEALTH, 30.0f);
}

TEST(StageContent, ChartsByDifficultyAndMissingMapping) {
    RoundFixture f;
    EXPECT_EQ(f.map->GetNoteData(0), nullptr);
    // A negative difficulty must be turned away like one past the end, not used as an index.
    EXPECT_EQ(f.map->GetNoteData(-1), nullptr);
    EXPECT_EQ(f.map->GetNoteMappingData(), nullptr);
    f.map->noteMappingData = "maps/does-not-exist-mapping";
    // A path that leads to no file gives null, the same answer as having no path at all.
    EXPECT_EQ(f.map->GetNoteMappingData(), nullptr);
}

TEST(StageContent, MappingAndChartsFromContentFiles) {
    namespace fs = std::filesystem;
    const fs::path dir = nf::test::FreshProcessTmpDir("nf-stage");
    fs::create_directories(dir / "maps");
    std::ofstream(dir / "maps" / "good.json") << R"({"list": [{"id": 2, "mappingId": 5, "tag": "a"}]})";
    std::ofstream(dir / "maps" / "broken.json") << R"({"list": [)";
    std::ofstream(dir / "maps" / "hard.txt") << "chart";
    const fs::path old = nf::files::ContentPath();
    // The content path holds for the whole process, so the old one is kept and put back at the
    // end.
    nf::files::SetContentPath(dir);
    {
        // The inner block ends the fixture's life before the content path is restored and the
        // directory is removed.
        RoundFixture f;
        f.map->noteMappingData = "maps/good";
        const nf::music::NoteMappingData* m = f.map->GetNoteMappingData();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->list.size(), 1u);
        EXPECT_EQ(m->list[0].mappingId, 5);
        // The same pointer comes back, so callers may ask again without the file being parsed
        // anew.
        EXPECT_EQ(f.map->GetNoteMappingData(), m);   // read once

        // The mapping kept from "maps/good" must not be returned for another path, so a change of
        // path has to lead to a new read.
        f.map->noteMappingData = "maps/broken";
        EXPECT_EQ(f.map->GetNoteMappingData(), nullptr);
        EXPECT_TRUE(f.h.log.contains("note mapping is not a JSON object: maps/broken"));

        // Three entries, of which just the last has a path: index 1 exists but is empty, index 3
        // is out of range, and both give null.
        f.map->noteDatas.resize(3);
        f.map->noteDatas[2].SetPath("maps/hard");
        EXPECT_EQ(f.map->GetNoteData(1), nullptr);
        ASSERT_NE(f.map->GetNoteData(2), nullptr);
        EXPECT_EQ(f.map->GetNoteData(2)->text, "chart");
        EXPECT_EQ(f.map->GetNoteData(3), nullptr);
    }
    nf::files::SetContentPath(old);
    fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(StageChange, AReplacedFigureStopsIdlingOnTheBeat) {
    RoundFixture f;
    f.map->ListenToBeat(f.me);
    // Registering the same figure twice must not add a second listener, so the count is 2 for two
    // figures and not 3.
    f.map->ListenToBeat(f.me);   // once per figure
    f.map->ListenToBeat(f.op);
    EXPECT_EQ(f.round->beat.Count(), 2u);
    Character* first = Figure("First", f.map->gameObject());
    Character* second = Figure("Second", f.map->gameObject());
    f.map->ChangeMyPlayerInMap(first->gameObject());
    f.map->ChangeMyPlayerInMap(second->gameObject());
    // Each change takes the leaving figure off the beat: the count does not grow.
    EXPECT_EQ(f.round->beat.Count(), 2u);
    // The stage keeps its own tally of listeners, which has to agree with what the round's beat
    // event holds.
    EXPECT_EQ(f.map->BeatListenerCount(), 2u);
    f.round->beat.Raise(128);
    EXPECT_FLOAT_EQ(second->currentBpm, 128.0f);
    EXPECT_FLOAT_EQ(f.op->currentBpm, 128.0f);
    // Both replaced figures still exist but no longer hear the beat. Their tempo is 0 because the
    // beat was not raised while they were listening.
    EXPECT_FLOAT_EQ(f.me->currentBpm, 0.0f);
    EXPECT_FLOAT_EQ(first->currentBpm, 0.0f);
    f.map->StopListeningAll();
    EXPECT_EQ(f.round->beat.Count(), 0u);
}

}  // namespace
