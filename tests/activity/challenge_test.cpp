// Challenge nodes and tasks: completion flags, the unlock rule, the task's texts, and the
// activity side of a challenge round (the event handler and the live label).
#include "activity/challenge.hpp"
#include "activity/challenge_play.hpp"
#include "activity_fixture.hpp"
#include "engine/ui/graphic.hpp"

namespace nf::test {
namespace {

// Acts as a plain filter and as a round filter at once. Both tests, Match and IsBroke, raise the
// same counter while the text methods leave it alone, so asked == 0 proves that neither test was
// reached.
class Spy : public BaseAchievementFilter, public IRoundResultFilter {
public:
    int asked = 0;
    bool Match(const ActivityPayload*) override { return ++asked, true; }
    FilterProgress Progress() override { return FilterProgress::Empty(); }
    std::string Description() override { return "spy"; }
    bool IsBroke(const RoundResultRecord&) override { return ++asked, false; }
    std::string LiveUpdate(const RoundResultRecord&) override { return "live"; }
    std::string EndUpdate(const RoundFinishedActivity&) override { return "end"; }
};

// Stands in for the round controller: declares the controller's kinds.
class RoundProbe : public ActivityHandler {
public:
    std::vector<std::pair<int, std::string>> seen;  // frame, kind
    // The frame number is stored with the kind so that a test can tell the frame of a judgement
    // from the frame in which its consequence arrives.
    void Handle(const IGameActivity& a) override { seen.emplace_back(Time::frameCount, std::string(a.Kind())); }
};
// The probe receives the kinds named here. RoundResultEvent is not among them, so the events sent
// by Publish do not show up in seen.
NF_HANDLES_ACTIVITY(RoundProbe, ChallengeRoundActivity, RoundCompletedActivity);

class ChallengeTest : public ActivityTest {
public:
    // The song is fixed to "harbor", so a test that reads the title needs a song with that id in
    // its context: the ~songName~ keyword is then replaced by that song's name.
    ChallengeAchievementPtr Task(const std::string& id, std::vector<FilterPtr> filters) {
        auto t = std::make_shared<ChallengeAchievement>();
        t->id = id;
        t->title = "Play ~songName~";
        t->songFilter = SongFilter::CreateForSong("harbor");
        t->filters = std::move(filters);
        return t;
    }
    ChallengePtr Node(const std::string& id, std::vector<ChallengeAchievementPtr> tasks, bool empty = false) {
        // The explicit ChallengePtr gives both branches a common type; pointers to the two node
        // classes do not convert to each other.
        ChallengePtr n = empty ? ChallengePtr(std::make_shared<EmptyChallenge>()) : std::make_shared<GeneralChallenge>();
        n->id = id;
        n->challengeAchievements = std::move(tasks);
        return n;
    }
    // Reads the stored key directly, past the storage class: Flag("GetOver", "n", "a") reads
    // ChallengeStorage_GetOver_n_a. The default of 0 makes a flag that was never written look the
    // same as one that was cleared.
    int Flag(const std::string& kind, const std::string& c, const std::string& t) {
        return PlayerPrefs::GetInt("ChallengeStorage_" + kind + "_" + c + "_" + t, 0);
    }
};

TEST_F(ChallengeTest, CompletionFlagsAndTheUnlockRule) {
    auto a = Task("a", {}), b = Task("b", {});
    ChallengePtr node = Node("n", {a, b});
    EXPECT_TRUE(node->Locked());
    // One finished task out of two is enough: b alone completes and unlocks the node while a stays
    // open.
    b->MarkGetOver("n");
    EXPECT_TRUE(node->IsGotOver());
    EXPECT_FALSE(node->Locked());
    EXPECT_FALSE(a->IsGetOver("n"));
    EXPECT_FALSE(b->IsGetOver("other"));  // completion is per node

    // Getting over by ads sets both flags. A later win by play keeps GetOver and clears
    // GetOverByAds, so the second flag tells how the task stands now.
    a->MarkGetOverByAds("n");
    EXPECT_EQ(Flag("GetOver", "n", "a"), 1);
    EXPECT_EQ(Flag("GetOverByAds", "n", "a"), 1);
    a->MarkGetOver("n");  // won by play later
    EXPECT_EQ(Flag("GetOver", "n", "a"), 1);
    EXPECT_EQ(Flag("GetOverByAds", "n", "a"), 0);

    ChallengePtr x = Node("x", {}), y = Node("y", {});
    // The null entry in the middle must be skipped without changing the order of the others.
    node->nextChallenges = {x, nullptr, y};
    EXPECT_EQ(node->NextChallenges(), (std::vector<ChallengePtr>{x, y}));
    EXPECT_TRUE(node->HasNextChallenge());
    EXPECT_FALSE(x->HasNextChallenge());
    EXPECT_FALSE(Node("bare", {})->IsGotOver());  // a node without tasks is never completed
}

TEST_F(ChallengeTest, TheTaskTestsAndTextsStoreNothing) {
    Context({MakeSong("harbor", 0, "Ondine")}, GameMode::Challenge);
    auto spy = std::make_shared<Spy>();
    auto task = Task("t", {ScoreFilter::Create(500, CompareMode::MORE_THAN), MissFilter::Create(3, CompareMode::LESS_THAN)});
    EXPECT_EQ(task->SongId(), "harbor");
    EXPECT_EQ(task->Title(), "Play harbor tune");
    EXPECT_EQ(task->Description(), "Score <color=#FF0000>></color> 500\nMiss <color=#FF0000><</color> 3");
    EXPECT_EQ(task->DifficultMode(), DifficultyMode::normal);
    auto record = std::make_shared<RoundResultRecord>();
    // 600 is more than 500 and the untouched miss count of 0 is less than 3, so both filters pass.
    record->Score = 600;
    // The temporary activity lives until the end of the full expression, so the raw pointer stays
    // valid for the whole Match call.
    EXPECT_TRUE(task->Match(std::make_unique<RoundCompletedActivity>(record).get()));
    EXPECT_FALSE(task->IsGetOver("c"));  // the task's own test stores nothing
    EXPECT_EQ(task->EndUpdate(RoundFinishedActivity(record)),
              "- <color=#00FF00>Score > 500: 600</color>\n- <color=#00FF00>Miss < 3: 0</color>");

    // With no filters there is nothing to break and nothing to show, so the texts are empty.
    auto empty = Task("e", {});
    EXPECT_FALSE(empty->IsBroke(*record));
    EXPECT_EQ(empty->LiveUpdate(*record), "");
    EXPECT_EQ(empty->EndUpdate(RoundFinishedActivity(record)), "");

    auto spied = Task("s", {spy});
    // A lost round and a running result are turned down before the filters are asked. The spy
    // would have answered true, so the false answers cannot come from it.
    EXPECT_FALSE(spied->Match(std::make_unique<RoundLostActivity>(record).get()));
    EXPECT_FALSE(spied->Match(std::make_unique<RoundResultEvent>(record).get()));
    EXPECT_EQ(spy->asked, 0);

    // The node's test marks the playing task and reports it; an empty node never completes.
    ChallengePtr node = Node("c", {task});
    // The node judges the task that is being played, so StartPlaying has to come before Match.
    node->StartPlaying(task);
    EXPECT_TRUE(node->Match(std::make_unique<RoundCompletedActivity>(record).get()));
    EXPECT_EQ(Flag("GetOver", "c", "t"), 1);
    EXPECT_EQ(Sent("IChallengeEvent:OnChallengeCollected:c:t"), 1u);
    // The blank node shares the task that node c has just completed. Flags are keyed by node id as
    // well as task id, so that earlier success does not show up in the check for blank.
    ChallengePtr blank = Node("blank", {task}, true);
    blank->StartPlaying(task);
    EXPECT_FALSE(blank->Match(std::make_unique<RoundCompletedActivity>(record).get()));
    EXPECT_EQ(Flag("GetOver", "blank", "t"), 0);
}

// Runs a challenge round on the scene and the bus: a judge component, a label component and a
// probe in the controller's place. Tests change the shared record, publish it, step frames, and
// then read the label, the sent events and what the probe has seen.
class ChallengeRoundTest : public ChallengeTest {
public:
    ChallengeAchievementPtr task;
    ChallengePtr node;
    ChallengeEventHandler* judge = nullptr;
    ChallengeGameLiveUpdate* label = nullptr;
    RoundProbe controller;
    std::shared_ptr<RoundResultRecord> record = std::make_shared<RoundResultRecord>();

    // The task is made the playing one before the components exist, and one frame runs so that the
    // label has its first text. The probe joins the bus after that frame, so seen starts empty for
    // the test.
    void Start(std::vector<FilterPtr> filters) {
        task = Task("t", std::move(filters));
        node = Node("c", {task});
        node->StartPlaying(task);
        judge = SceneObject::Create("Judge")->AddComponent<ChallengeEventHandler>();
        SceneObject* text = SceneObject::CreateUI("Label");
        label = text->AddComponent<ChallengeGameLiveUpdate>();
        label->txtChallengeGameInformation = text->AddComponent<Text>();
        h->Step(1);
        Bus().Register(controller);
    }
    void TearDown() override {
        // The probe is a member of the test object, so it leaves the bus before the base class
        // takes the harness down.
        Bus().Unregister(controller);
        ChallengeTest::TearDown();
    }
    void Publish() { Bus().PushActivity(std::make_shared<RoundResultEvent>(record)); }
    std::string Label() const { return label->txtChallengeGameInformation->text; }
};

TEST_F(ChallengeRoundTest, TheThirdMissBreaksTheTaskAndTheControllerPausesAFrameLater) {
    Start({ScoreFilter::Create(500, CompareMode::MORE_THAN), MissFilter::Create(3, CompareMode::LESS_THAN)});
    // Score starts red because 0 is not more than 500, yet that does not break the task: the score
    // can still rise.
    EXPECT_EQ(Label(), "<color=#FF0000>Score > 500: 0</color>\n<color=#00FF00>Miss < 3: 0</color>");
    // One and two misses are both below 3, so the task holds and the probe stays empty.
    for (int miss = 1; miss <= 2; ++miss) {
        record->MissCount = miss;
        Publish();
        h->Step(1);
    }
    EXPECT_TRUE(controller.seen.empty());
    record->MissCount = 3;
    Publish();
    h->Step(1);  // judged at this dispatch
    const int judgedAt = Time::frameCount;
    EXPECT_EQ(Label(), "<color=#FF0000>Score > 500: 0</color>\n<color=#FF0000>Miss < 3: 3</color>");
    EXPECT_TRUE(controller.seen.empty());
    EXPECT_EQ(Sent("IChallengeEvent:OnBrokeChallenge:c:t:playing"), 1u);
    // The label and the analytics event changed in the judging frame; the controller's activity is
    // delivered one frame later, at judgedAt + 1.
    h->Step(1);
    ASSERT_EQ(controller.seen.size(), 1u);
    EXPECT_EQ(controller.seen[0].second, "ChallengeRoundActivity");
    EXPECT_EQ(controller.seen[0].first, judgedAt + 1);
    EXPECT_TRUE(h->log.contains("Handle OnPlayingChallengeSongActivity: accuracy: 0, miss 3"));
}

TEST_F(ChallengeRoundTest, TwoEventsOfOneFrameAreBothJudged) {
    Start({MissFilter::Create(1, CompareMode::LESS_THAN)});
    record->MissCount = 1;
    // One miss is not less than 1, so both events break the task. Two reports and two controller
    // activities show that events of the same frame are neither merged nor dropped.
    Publish();
    Publish();
    h->Step(2);
    EXPECT_EQ(Sent("IChallengeEvent:OnBrokeChallenge:c:t:playing"), 2u);
    EXPECT_EQ(controller.seen.size(), 2u);
}

TEST_F(ChallengeRoundTest, AnAccuracyTaskIsDecidedAtTheEndOnlyAndJudgedOnce) {
    auto counter = std::make_shared<VolatineCountableFilter>();
    // MORE_THAN 1 passes from the second counted round on, so a single judgement leaves the count
    // at 1 and fails. Judging the same round twice would bring it to 2 and turn the outcome into a
    // pass.
    counter->count = 1;
    counter->compareModes = CompareMode::MORE_THAN;
    counter->targets = {MissFilter::UnlimitMissFilter()};
    Start({AccuracyFilter::Create(90.0f, CompareMode::MORE_THAN), counter});
    // 10 is far below 90, but a running round is not broken by it: nothing reaches the controller.
    record->Accuracy = 10.0f;
    Publish();
    h->Step(2);
    EXPECT_TRUE(controller.seen.empty());
    // 95 satisfies the accuracy filter, which leaves the counter as the sole reason for the loss.
    record->Accuracy = 95.0f;
    auto done = std::make_shared<RoundCompletedActivity>(record);
    Bus().PushActivity(done);
    h->Step(1);
    // Counted once by the event handler's judgement; the outcome is kept for the screen.
    EXPECT_EQ(counter->currentCount, 1);
    EXPECT_EQ(BaseChallenge::OutcomeOf(done->GetActivityId()), std::optional<bool>(false));
    EXPECT_EQ(Sent("IChallengeEvent:OnBrokeChallenge:c:t:endGame"), 1u);
    ASSERT_EQ(controller.seen.size(), 1u);
}

TEST_F(ChallengeRoundTest, AWonRoundMarksTheTaskDoneByPlay) {
    Start({ScoreFilter::Create(500, CompareMode::MORE_THAN)});
    // The ads flag is set beforehand so that the win has something to clear; without it the last
    // flag check would pass by default.
    task->MarkGetOverByAds("c");
    record->Score = 900;
    auto done = std::make_shared<RoundCompletedActivity>(record);
    Bus().PushActivity(done);
    h->Step(1);
    EXPECT_EQ(Flag("GetOver", "c", "t"), 1);
    EXPECT_EQ(Flag("GetOverByAds", "c", "t"), 0);
    EXPECT_EQ(BaseChallenge::OutcomeOf(done->GetActivityId()), std::optional<bool>(true));
}

}  // namespace
}  // namespace nf::test
