// The animation tool, called by name as stage animations and scene hooks call it.
#include <gtest/gtest.h>

#include <sstream>

#include "component_support.hpp"
#include "engine/anim/named_ops.hpp"
#include "music/animation_tool.hpp"

using namespace musictest;
using Kind = nf::OpArg::Kind;

namespace {

// Calls the animation tool's operations by string name and checks what reaches the round. ToolRig
// builds a small stage, a recording ToolRound and the tool; Call hands an OpArg to the name
// dispatcher, the tool finds the round through CurrentRound, and ToolRound writes the action down
// as a line of text for the tests to compare. The play context supplies the swap flag and game
// mode, and static hooks lead to neighbouring systems, so tests set these before the calls that
// depend on them.
const char* SlotName(nf::StageSlot s) {
    switch (s) {
        case nf::StageSlot::MyPlayer: return "my";
        case nf::StageSlot::OpPlayer: return "op";
        case nf::StageSlot::Companion: return "companion";
    }
    return "?";
}

// A round that writes down every action it is asked for.
class ToolRound : public nf::MonoBehaviour, public nf::IAnimationToolRound {
public:
    std::vector<std::string> calls;
    // Starts at 7 so that a factor, a replacement and a refused change give different results: 10,
    // 42 and 7.
    int score = 7;
    nf::music::NoteMappingData mapping;
    nf::Handle<nf::SceneObject> stage;

    void LockFocusCharacter() override { calls.push_back("lock"); }
    void UnlockFocusCharacter() override { calls.push_back("unlock"); }
    void FocusCharacter(nf::StageSlot s) override { calls.push_back(std::string("focus ") + SlotName(s)); }
    // A null object is written as none, so a failed lookup shows up in the text and is not
    // dereferenced.
    void FocusObject(nf::SceneObject* o) override { calls.push_back("focus object " + (o ? o->name : "none")); }
    void SetFocusObjectTime(float s) override { calls.push_back("focus time " + Num(s)); }
    void SetCameraZoom(float z, float d) override { calls.push_back("camera zoom " + Num(z) + " " + Num(d)); }
    void SetMapZoom(float z, float d) override { calls.push_back("map zoom " + Num(z) + " " + Num(d)); }
    void ScreenShakePosition(const std::string& a, const std::string& b) override { calls.push_back("shake position " + a + "|" + b); }
    void ScreenShakeRotation(const std::string& a, const std::string& b) override { calls.push_back("shake rotation " + a + "|" + b); }
    void ScreenShakeScale(const std::string& a, const std::string& b) override { calls.push_back("shake scale " + a + "|" + b); }
    void ChangeCharacterAnimator(nf::StageSlot s, const std::string& p) override {
        calls.push_back(std::string("animator ") + SlotName(s) + " " + p);
    }
    void ChangeCharacterInMap(nf::StageSlot s, nf::SceneObject* o) override {
        calls.push_back(std::string("in map ") + SlotName(s) + " " + (o ? o->name : "none"));
    }
    nf::SceneObject* StageObject() override { return stage.get(); }
    int GetScore() const override { return score; }
    // Stores the score as well as recording it, so a test can tell a refused change by the old
    // value.
    void updateScore(int s) override {
        score = s;
        calls.push_back("score " + std::to_string(s));
    }
    void DecreaseHP(float a) override { calls.push_back("hp " + Num(a)); }
    void ChangeTapArea(nf::SceneObject* o) override { calls.push_back("tap area " + (o ? o->name : "none")); }
    nf::music::NoteMappingData* StageNoteMapping() override { return &mapping; }

    // Stream formatting gives 1.5 and 10 where std::to_string would give 1.500000 and 10.000000,
    // and the expected texts are written in the short form.
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

protected:
    // The round registers itself when it wakes and withdraws when destroyed. Tests rely on the
    // withdrawal to run operations with no current round.
    void Awake() override { nf::CurrentRound::Set(this); }
    void OnDestroy() override { nf::CurrentRound::Clear(this); }
};

// Object and Asset arguments carry their path in the text field just as Text does; what separates
// them for the tool is the kind.
nf::OpArg Arg(Kind k, int i = 0, float f = 0.0f, std::string text = {}) {
    nf::OpArg a;
    a.kind = k;
    a.intValue = i;
    a.floatValue = f;
    a.text = std::move(text);
    return a;
}
nf::OpArg None() { return Arg(Kind::None); }
nf::OpArg Int(int i) { return Arg(Kind::Int, i); }
nf::OpArg Float(float f) { return Arg(Kind::Float, 0, f); }
nf::OpArg Text(std::string t) { return Arg(Kind::Text, 0, 0, std::move(t)); }
nf::OpArg Object(std::string path) { return Arg(Kind::Object, 0, 0, std::move(path)); }
nf::OpArg Asset(std::string path) { return Arg(Kind::Asset, 0, 0, std::move(path)); }

// Members are built in declaration order, so the folders, harness and context exist before the
// constructor body creates scene objects.
struct ToolRig {
    Folders folders{"tool"};
    nf::HeadlessHarness h;
    PlayContext ctx;
    nf::Handle<ToolRound> round;
    nf::Handle<nf::AnimationTool> tool;

    ToolRig() {
        nf::RegisterMusicComponents();
        nf::SceneObject* stage = nf::SceneObject::Create("Stage");
        // Hero sits under Chars below Stage, so the text Chars/Hero resolves from the stage, while
        // TapAreaB stands outside it and is reached as a scene object.
        nf::SceneObject::Create("Hero", nf::SceneObject::Create("Chars", stage));
        nf::SceneObject::Create("TapAreaB");
        round = nf::SceneObject::Create("Round")->AddComponent<ToolRound>();
        round->stage = stage;
        tool = nf::SceneObject::Create("Tool")->AddComponent<nf::AnimationTool>();
    }
    int Call(const std::string& op, const nf::OpArg& arg) {
        return nf::NamedOperations<nf::Component>::Invoke(*tool.get(), op, arg);
    }
};

TEST(AnimationToolByName, EachOperationReachesTheRoundWithItsArgument) {
    struct Case {
        const char* op;
        nf::OpArg arg;
        bool swapped;
        const char* call;
    };
    // The swap flag exchanges my and op. An Int score replaces the old one, so 42 gives 42, while
    // a Float multiplies it. Health changes arrive at DecreaseHP with the sign turned: a gain of 3
    // is a decrease of -3. For the hero the swap turns the sign once more, so 10 arrives as 10.
    const Case cases[] = {
        {"LockFocusCharacter", None(), false, "lock"},
        {"UnlockFocusCharacter", None(), false, "unlock"},
        {"FocusCharacter", Int(0), false, "focus companion"},
        {"FocusCharacter", Int(1), false, "focus my"},
        {"FocusCharacter", Int(2), false, "focus op"},  // only 0 means the companion
        {"FocusCharacter", Int(1), true, "focus op"},
        {"FocusCharacter", Int(7), true, "focus my"},
        {"FocusSceneObject", Object("TapAreaB"), false, "focus object TapAreaB"},
        {"UnFocusSceneObjectIn", Float(1.5f), false, "focus time 1.5"},
        {"SetCameraZoom", Text("1.2:0.5"), false, "camera zoom 1.2 0.5"},
        {"SetMapZoom", Text("0.9:2:ignored"), false, "map zoom 0.9 2"},
        {"ScreenShakePosition", Text("0.4,0.01:0.4,0.005"), false, "shake position 0.4,0.01|0.4,0.005"},
        {"ScreenShakeRotation", Text("1,2:3,4"), false, "shake rotation 1,2|3,4"},
        {"ScreenShakeScale", Text("1,2:"), false, "shake scale 1,2|"},
        {"ChangeMyPlayer", Asset("Anim/hero"), false, "animator my Anim/hero"},
        {"ChangeMyPlayer", Asset("Anim/hero"), true, "animator op Anim/hero"},
        {"ChangeOpponentPlayer", Asset("Anim/rival"), true, "animator my Anim/rival"},
        {"ChangeCompanionPlayer", Asset("Anim/pal"), false, "animator companion Anim/pal"},
        {"ChangeMyPlayerInMap", Object("TapAreaB"), false, "in map my TapAreaB"},
        {"ChangeMyPlayerInMap", Text("Chars/Hero"), false, "in map my Hero"},
        {"ChangeOpPlayerInMap", Text("Chars/Hero"), false, "in map op Hero"},
        {"ChangeCompanionInMap", Object("TapAreaB"), false, "in map companion TapAreaB"},
        {"AddGameScore", Float(1.5f), false, "score 10"},  // 7 x 1.5 = 10.5, cut to 10
        {"AddGameScore", Int(42), false, "score 42"},
        {"ChangeMainPlayerHealth", Int(3), false, "hp -3"},
        {"ChangeMainPlayerHealth", Float(-2.5f), false, "hp 2.5"},
        {"ChangeHeroHealth", Float(10.0f), false, "hp -10"},
        {"ChangeHeroHealth", Float(10.0f), true, "hp 10"},  // swapped: the health goes down
        {"ChangeTapArea", Object("TapAreaB"), false, "tap area TapAreaB"},
    };
    for (const Case& c : cases) {
        // A fresh rig per case starts with an empty call list, so comparing the whole list also
        // catches an extra action.
        ToolRig rig;
        rig.ctx->isSwapCharacter = c.swapped;
        EXPECT_EQ(rig.Call(c.op, c.arg), 1) << c.op;
        EXPECT_EQ(rig.round->calls, std::vector<std::string>{c.call}) << c.op << (c.swapped ? " swapped" : "");
    }
}

TEST(AnimationToolByName, MalformedTextWrongKindsAndNoRoundChangeNothing) {
    struct Case {
        const char* op;
        nf::OpArg arg;
        bool withRound;
        const char* log;  // expected error text, or "" for a silent no-op
    };
    // Text without a colon is malformed, while a colon with unreadable halves fails as not holding
    // two numbers; 1,5 is refused because a comma is not a decimal point. Text is not converted
    // for operations that want a number. With no round these operations end silently.
    const Case cases[] = {
        {"SetCameraZoom", Text("1.5"), true, "malformed argument"},
        {"SetMapZoom", Text("abc:1"), true, "does not hold two numbers"},
        {"SetCameraZoom", Text("1,5:1"), true, "does not hold two numbers"},
        {"ScreenShakeScale", Text("no separator"), true, "malformed argument"},
        {"FocusCharacter", Text("1"), true, "wrong argument kind"},
        {"AddGameScore", Text("2"), true, "wrong argument kind"},
        {"ChangeMyPlayerInMap", Int(1), true, "wrong argument kind"},
        {"FocusCharacter", Int(1), false, ""},
        {"AddGameScore", Int(5), false, ""},
        {"SetCameraZoom", Text("1:1"), false, ""},
    };
    for (const Case& c : cases) {
        ToolRig rig;
        // Destroying the round clears CurrentRound through OnDestroy. The handle no longer leads
        // to a round after that, hence the check of withRound before the list is read.
        if (!c.withRound) nf::Destroy(rig.round);
        // Drops messages from building the rig, so a match below can come from the call alone.
        rig.h.log.clear();
        rig.Call(c.op, c.arg);
        if (c.withRound) {
            EXPECT_TRUE(rig.round->calls.empty()) << c.op;
            EXPECT_EQ(rig.round->score, 7) << c.op;
        }
        if (*c.log) {
            EXPECT_TRUE(rig.h.log.contains(c.log)) << c.op;
        }
    }
}

TEST(AnimationToolByName, ScoreFactorsOutsideTheIntRangeKeepTheScore) {
    ToolRig rig;
    rig.round->score = 2000000000;
    // 2000000000 * 2 is 4000000000, above the largest 32-bit int, 2147483647. Converting such a
    // float to int is undefined in C++, so the range has to be checked before the cast.
    rig.Call("AddGameScore", Float(2.0f));
    EXPECT_EQ(rig.round->score, 2000000000);
    EXPECT_TRUE(rig.h.log.contains("gives no valid score"));
}

TEST(AnimationToolByName, NeighbourHooksAndTheirGuards) {
    ToolRig rig;
    std::vector<std::string> seen;
    // The hooks are static and these lambdas hold a reference to the local seen, so they are
    // cleared at the end; a later call would otherwise write to a vector that is gone.
    nf::AnimationToolHooks::playSound = [&](const std::string& p) { seen.push_back("sound " + p); };
    nf::AnimationToolHooks::fireActionEvent = [&](const std::string& p) { seen.push_back("action " + p); };
    nf::AnimationToolHooks::changePlayerHealth2 = [&](int v) { seen.push_back("hp2 " + std::to_string(v)); return true; };
    nf::AnimationToolHooks::setPlayerHealth2 = [&](int v) { seen.push_back("set hp2 " + std::to_string(v)); return true; };
    nf::AnimationToolHooks::showTextGame = [&](int v) { seen.push_back("letters " + std::to_string(v)); return true; };
    nf::AnimationToolHooks::changeListSongWeek = [&](const std::string& t) { seen.push_back("week " + t); };
    rig.Call("ChangePlayerHealth2", Int(-2));
    rig.Call("SetPlayerHealth2", Int(5));
    rig.Call("ShowTextGameController", Int(30));
    rig.Call("ChangeListSongWeekStoryMode", Text("week2:a,b"));  // free play: nothing
    rig.ctx->gameMode = nf::GameMode::StoryModeNoteUp;
    rig.Call("ChangeListSongWeekStoryMode", Text("week2"));       // malformed: nothing
    // Neither call above may set the flag: the first ran outside story mode, and the second had no
    // colon after the week.
    EXPECT_FALSE(rig.ctx->needUpdateListSong);
    rig.Call("ChangeListSongWeekStoryMode", Text("week2:a,b"));
    EXPECT_TRUE(rig.ctx->needUpdateListSong);
    nf::Destroy(rig.round);  // sounds and action events work without a round
    rig.Call("PlaySound", Asset("Audio/cheer"));
    rig.Call("FireActionEvent", Asset("Events/clap"));
    // This operation needs a round, unlike the two calls before it, so no entry for the value 1
    // appears in the list below.
    rig.Call("ChangePlayerHealth2", Int(1));
    EXPECT_EQ(seen, (std::vector<std::string>{"hp2 -2", "set hp2 5", "letters 30", "week week2:a,b",
                                              "sound Audio/cheer", "action Events/clap"}));
    nf::AnimationToolHooks::playSound = nullptr;
    nf::AnimationToolHooks::fireActionEvent = nullptr;
    nf::AnimationToolHooks::changePlayerHealth2 = nullptr;
    nf::AnimationToolHooks::setPlayerHealth2 = nullptr;
    nf::AnimationToolHooks::showTextGame = nullptr;
    nf::AnimationToolHooks::changeListSongWeek = nullptr;
}

TEST(AnimationToolByName, MappingNoteTwiceLeavesOneCopyOfItsRules) {
    ToolRig rig;
    fs::create_directories(rig.folders.content / "Mapping");
    std::ofstream(rig.folders.content / "Mapping" / "swap.json")
        << R"({"list": [{"id": 1, "mappingId": 2, "tag": "", "mappingTag": "x", "noteType": 0, "mappingNoteType": 2},
                        {"id": -2, "mappingId": -2, "tag": "hey", "mappingTag": "", "noteType": 1, "mappingNoteType": -1}]})";
    rig.round->mapping.listRuntime.push_back({1, 3, "", "old", 0, 0});   // same id, tag, side: replaced
    rig.round->mapping.listRuntime.push_back({1, 3, "", "keep", 2, 0});  // another side: kept
    // The asset name leaves out the .json ending. The first call drops old and appends the file's
    // two rules behind keep; the second replaces those two with themselves, so the size stays 3
    // and the order stays keep, x, hey.
    rig.Call("MappingNote", Asset("Mapping/swap"));
    rig.Call("MappingNote", Asset("Mapping/swap"));
    // A reference, so the size check after the absent asset sees the live list and not a copy.
    const auto& rt = rig.round->mapping.listRuntime;
    ASSERT_EQ(rt.size(), 3u);
    EXPECT_EQ(rt[0].mappingTag, "keep");
    EXPECT_EQ(rt[1].mappingTag, "x");
    EXPECT_EQ(rt[2].tag, "hey");
    rig.Call("MappingNote", Asset("Mapping/absent"));
    EXPECT_EQ(rt.size(), 3u);
}

TEST(AnimationToolByName, OperationsKeepTheirArgumentKinds) {
    // No rig is built here, so the operations have to be registered by the test itself.
    nf::RegisterMusicComponents();
    using Ops = nf::NamedOperations<nf::Component>;
    // If one of these kinds changed, callers that still pass the old kind could be refused with
    // the wrong argument kind message.
    const std::pair<const char*, Kind> cases[] = {
        {"FocusCharacter", Kind::Int}, {"UnFocusSceneObjectIn", Kind::Float}, {"SetCameraZoom", Kind::Text},
        {"FocusSceneObject", Kind::Object}, {"PlaySound", Kind::Asset}, {"LockFocusCharacter", Kind::None},
        {"ChangeHeroHealth", Kind::Float}, {"ShowTextGameController", Kind::Int}, {"MappingNote", Kind::Asset}};
    for (auto [op, kind] : cases) {
        EXPECT_TRUE(Ops::Has(op)) << op;
        EXPECT_EQ(Ops::KindOf<nf::AnimationTool>(op), kind) << op;
    }
}

}  // namespace
