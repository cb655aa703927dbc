// Achievements: which activities each kind accepts, collecting, the list and the popup.
#include "activity/achievement_screens.hpp"
#include "activity/achievements.hpp"
#include "activity/round_filters.hpp"
#include "activity_fixture.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/game_constants.hpp"

namespace nf::test {
namespace {

// Plays rounds and action events against the achievement kinds, then checks the collection, the
// list and the popup. The round activities read one mutable record, rec, so a test changes the
// round by writing to rec, even after the activity is built. Whether an achievement is collected
// is a flag in PlayerPrefs keyed by its id, so achievements with the same id share it. Filters are
// shared pointers, which lets a test keep a counter and read it after the achievement has matched.
class AchievementsTest : public ActivityTest {
public:
    std::shared_ptr<RoundResultRecord> rec = std::make_shared<RoundResultRecord>();

    // Everything visible is derived from the id, so tests can predict it: "over" gives the title
    // "over title". An empty filter list makes an achievement that the first accepted activity
    // collects. Use different ids within a test unless the stored flag is meant to carry over.
    template <class A>
    std::shared_ptr<A> Make(const std::string& id, std::vector<FilterPtr> filters) {
        auto a = std::make_shared<A>();
        a->id = id;
        a->title = id + " title";
        a->content = id + " content";
        a->icon = "achievements/" + id;
        a->filters = std::move(filters);
        return a;
    }
    RoundCompletedActivity Completed() const { return RoundCompletedActivity(rec); }
    RoundLostActivity Lost() const { return RoundLostActivity(rec); }
    // Reads the stored flag directly instead of asking the achievement. The default of 0 makes a
    // flag that was never written count as not collected.
    bool Collected(const std::string& id) { return PlayerPrefs::GetInt("AchievementStorage_Collected_" + id, 0) == 1; }

    // The target is a miss filter without a limit, so the rounds played here count, and count
    // alone decides when the goal is met. The caller keeps the returned pointer to read or preset
    // currentCount.
    static std::shared_ptr<VolatineCountableFilter> Counter(int count) {
        auto c = std::make_shared<VolatineCountableFilter>();
        c->count = count;
        c->compareModes = CompareMode::EQUALS;
        c->targets = {MissFilter::UnlimitMissFilter()};
        return c;
    }
};

TEST_F(AchievementsTest, EachKindAcceptsItsActivities) {
    struct Case {
        const char* name;
        // A factory instead of a finished object, because each question needs a fresh achievement.
        // It takes the fixture so that it can call Make.
        std::function<std::shared_ptr<BaseAchievement>(AchievementsTest&)> make;
        bool completed, lost, action, tutorialCompleted, tutorialLost;
    };
    // Hidden differs from general only in refusing the action event. The lost game kind is the one
    // that accepts a tutorial round, and just a lost one.
    const Case cases[] = {
        {"general", [](AchievementsTest& t) { return t.Make<GeneralAchievement>("g", {}); }, true, false, true, false, false},
        {"hidden", [](AchievementsTest& t) { return t.Make<HiddenAchievement>("h", {}); }, true, false, false, false, false},
        {"lost game", [](AchievementsTest& t) { return t.Make<LostGameAchievement>("l", {}); }, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The activity argument is built before SongId is written here. That works because the
        // activity reads the shared record when it is matched.
        auto ask = [&](const IGameActivity& a, const char* song) {
            rec->SongId = song;
            return c.make(*this)->Match(&a);  // a new asset each time: nothing collected yet
        };
        ActionEventActivity action(ActionEvent{"cheer"});
        EXPECT_EQ(ask(Completed(), "harbor"), c.completed);
        // Every question in a case uses the same id, so a collected flag left by one would also
        // apply to the next new object. Clearing the preferences keeps the answers independent.
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(ask(Lost(), "harbor"), c.lost);
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(ask(action, "harbor"), c.action);
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(ask(Completed(), Song::TutorialId), c.tutorialCompleted);
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(ask(Lost(), Song::TutorialId), c.tutorialLost);
        PlayerPrefs::DeleteAll();
        // A null activity must be refused by each kind. The flags were cleared just before, so the
        // refusal cannot come from an achievement already collected.
        EXPECT_FALSE(c.make(*this)->Match(nullptr));
    }
}

TEST_F(AchievementsTest, CollectingFollowsTheFiltersAndTheStoredFlag) {
    // The first filter fails; the second, countable, still counts.
    auto counter = Counter(5);
    // The score filter comes first and rejects the round, as the record's score does not exceed
    // 1000. The counter behind it shows whether the later filters are still evaluated. Its goal of
    // 5 is not reached in this test.
    auto blocked = Make<GeneralAchievement>("blocked", {ScoreFilter::Create(1000, CompareMode::MORE_THAN), counter});
    const RoundCompletedActivity done = Completed();
    EXPECT_FALSE(blocked->Match(&done));
    // Evaluation does not stop at the first failing filter. If it did, countable filters would
    // miss rounds depending on their position in the list.
    EXPECT_EQ(counter->currentCount, 1);
    // Matching also gives the counter the id of the achievement it belongs to.
    EXPECT_EQ(counter->achievementId, "blocked");

    // A tutorial round does not advance a general achievement's counter.
    rec->SongId = Song::TutorialId;
    // The activity is the same object as before; it sees the tutorial song because it holds rec.
    // The kind refuses the round before its filters run, so the count stays at 1.
    EXPECT_FALSE(blocked->Match(&done));
    EXPECT_EQ(counter->currentCount, 1);
    // Back to an ordinary song, or the general achievements below would refuse the round as a
    // tutorial.
    rec->SongId = "harbor";

    // No filters: collected by the first accepted activity, and never tested again.
    auto open = Make<GeneralAchievement>("open", {});
    AchievementCollection collection;
    collection.allAchievements = {open, blocked};
    auto first = collection.MatchAchievements(done);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->Id(), "open");
    EXPECT_TRUE(Collected("open"));
    // The event is sent once on collecting, and the second pass below must leave the count at 1.
    EXPECT_EQ(Sent("ICustomGameEvent:OnCollectedAchievement:open"), 1u);
    EXPECT_TRUE(collection.MatchAchievements(done).empty());
    EXPECT_EQ(Sent("ICustomGameEvent:OnCollectedAchievement:open"), 1u);
    // One direct match that counted plus two passes over the collection makes 3. The tutorial
    // round added nothing.
    EXPECT_EQ(counter->currentCount, 3);  // blocked was tested both times
}

TEST_F(AchievementsTest, OneRoundCollectsSeveralAndTheModeUnlocksComeFirst) {
    Context({MakeSong("a", 1), MakeSong("b", 1)});
    // Matches the week of the round below, so clearing week 1 unlocks Challenge mode, while the
    // modes set to week 0 stay locked.
    GameConstants::CHALLENGE_UNLOCK_WEEK = 1;
    // The other modes unlock at week 0 (the default); a week beyond the list would read as
    // its last week, 1.
    AchievementCollection collection;
    collection.allAchievements = {Make<GeneralAchievement>("x", {}), Make<GeneralAchievement>("y", {})};
    std::vector<std::string> order;
    for (const auto& a : collection.AllAchievements()) order.push_back(a->Id());
    // The five mode unlocks are put in front of the configured achievements, which keep their own
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"TwoVexlerModeAchievement", "ShottingModeAchievement",
                                               "PadLeapsModeAchievement", "ChallengeAchievement",
                                               "NodeUpModeAchievement", "x", "y"}));
    rec->SetGameMode(GameMode::StoryMode);
    rec->Week = 1;
    rec->SongId = "a";
    // Week 1 is played but not yet marked as cleared, so no mode unlock matches. The two
    // achievements without filters are both collected by this single round.
    EXPECT_EQ(collection.MatchAchievements(Completed()).size(), 2u);  // x and y
    rec->SongId = "b";
    rec->ClearWeek = true;
    // x and y are already collected and are passed over, which leaves the unlock as the only
    // result.
    auto unlocked = collection.MatchAchievements(Completed());
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked.front()->Id(), "ChallengeAchievement");
    EXPECT_EQ(unlocked.front()->Title(), "Challenge mode is unlocked");
    EXPECT_EQ(unlocked.front()->Content(), "You unlock Challenge mode! Let's enjoy!");
    EXPECT_EQ(unlocked.front()->Icon(), kUnlockModeIcon);
    // Show is false, which keeps unlocks out of the list although they are collected and returned
    // like the others. The static cast relies on the unlocks being derived from
    // GeneralAchievement.
    EXPECT_FALSE(std::static_pointer_cast<GeneralAchievement>(unlocked.front())->Show());
}

TEST_F(AchievementsTest, TextsPicturesAndProgress) {
    Context({MakeSong("a", 0, "Ondine")});
    auto song = SongFilter::Create(0);
    // The song filter supplies the names and the picture, the counter supplies the progress. The
    // counter stands second, so progress has to be found beyond the first filter.
    auto pictured = Make<GeneralAchievement>("pictured", {song, Counter(4)});
    pictured->title = "~songName~ by ~singer~";
    pictured->usedSongOrWeekSprite = true;
    // Both placeholders are filled from the song the filter selects: its name is "a tune" and its
    // singer is the "Ondine" passed to MakeSong.
    EXPECT_EQ(pictured->Title(), "a tune by Ondine");
    EXPECT_TRUE(pictured->UseAvatarAchievementFilter());
    EXPECT_EQ(pictured->SecondaryIcon(), "icons/a");
    const FilterProgress p = pictured->Progress();
    EXPECT_EQ(p.Current, 0);
    EXPECT_EQ(p.Target, 4);

    auto plain = Make<GeneralAchievement>("plain", {ScoreFilter::Create(1, CompareMode::MORE_THAN)});
    // The flag asks for a song or week picture, but a score filter has none to give. The result is
    // an empty icon name and a log line, not a failure.
    plain->usedSongOrWeekSprite = true;
    EXPECT_FALSE(plain->UseAvatarAchievementFilter());
    EXPECT_EQ(plain->SecondaryIcon(), "");
    EXPECT_TRUE(h->log.contains("Achievement plain doesn't have any avatar achievement filter"));
}

// --- the list and the popup ----------------------------------------------------------------
class AchievementScreensTest : public AchievementsTest {
public:
    // A row or card template: texts, images and flags as child objects.
    template <class C>
    SceneObject* Template(const std::string& name) {
        SceneObject* t = SceneObject::CreateTemplate(name, true);
        C* c = t->AddComponent<C>();
        c->txtTitle = SceneObject::CreateUI("Title", t)->AddComponent<Text>();
        c->txtContent = SceneObject::CreateUI("Content", t)->AddComponent<Text>();
        c->icon = SceneObject::CreateUI("Icon", t)->AddComponent<Image>();
        c->secondaryIcon = SceneObject::CreateUI("Secondary", t)->AddComponent<Image>();
        // The branch is discarded for the card type, so these members need to exist only on the
        // row controller. The bar and its text are children of the progress container, so
        // switching that off hides both.
        if constexpr (std::is_same_v<C, AchievementItemController>) {
            c->locked = SceneObject::CreateUI("Locked", t);
            c->blur = SceneObject::CreateUI("Blur", t);
            c->progressContainer = SceneObject::CreateUI("Progress", t);
            c->progress = SceneObject::CreateUI("Bar", c->progressContainer.get())->template AddComponent<Image>();
            c->txtProgressDetail = SceneObject::CreateUI("Detail", c->progressContainer.get())->template AddComponent<Text>();
        }
        return t;
    }
    // Connects the template, the container and the collection but builds no rows; that happens
    // when the test calls Show.
    AchievementListController* List(std::shared_ptr<AchievementCollection> c) {
        SceneObject* root = SceneObject::CreateUI("List");
        auto* list = root->AddComponent<AchievementListController>();
        list->achievementItemPrefab = Template<AchievementItemController>("Row");
        list->achievementContainer = SceneObject::CreateUI("Rows", root);
        list->achievementCollection = std::move(c);
        return list;
    }
    // Children without a row controller are skipped. The others come in child order, so an index
    // into the result is a position in the list.
    std::vector<AchievementItemController*> Rows(AchievementListController* list) {
        std::vector<AchievementItemController*> rows;
        Transform* container = list->achievementContainer->transform();
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* row = container->GetChild(i)->gameObject()->GetComponent<AchievementItemController>()) rows.push_back(row);
        return rows;
    }
};

TEST_F(AchievementScreensTest, TheListShowsCollectedFirstWithLocksAndBars) {
    auto collection = std::make_shared<AchievementCollection>();
    auto noTarget = Make<GeneralAchievement>("no-target", {});
    auto over = Make<GeneralAchievement>("over", {});
    auto counted = Counter(5);
    // Two beyond the goal of 5, to check that the bar stops at full while the text keeps the real
    // count: 1.0 and "7 / 5".
    counted->currentCount = 7;
    over->filters = {counted};
    auto done = Make<GeneralAchievement>("done", {});
    auto hidden = Make<HiddenAchievement>("hidden", {});
    // The collected one is placed last, so finding it in the first row proves that the list
    // reorders. The other two keep their relative order.
    collection->allAchievements = {noTarget, over, hidden, done};
    PlayerPrefs::SetInt("AchievementStorage_Collected_done", 1);

    AchievementListController* list = List(collection);
    list->Show();
    h->Step(1);
    std::vector<AchievementItemController*> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);  // no hidden, no mode unlocks
    EXPECT_EQ(rows[0]->achievement->Id(), "done");
    EXPECT_EQ(rows[1]->achievement->Id(), "no-target");
    EXPECT_EQ(rows[2]->achievement->Id(), "over");
    EXPECT_FALSE(rows[0]->locked->activeSelf());
    EXPECT_FALSE(rows[0]->blur->activeSelf());
    EXPECT_FALSE(rows[0]->progressContainer->activeSelf());
    EXPECT_TRUE(rows[1]->locked->activeSelf());
    EXPECT_TRUE(rows[1]->blur->activeSelf());
    // Without a countable filter there is no progress to show, so the bar is hidden even though
    // the row is locked.
    EXPECT_FALSE(rows[1]->progressContainer->activeSelf());
    EXPECT_TRUE(rows[2]->progressContainer->activeSelf());
    EXPECT_FLOAT_EQ(rows[2]->progress->fillAmount, 1.0f);
    EXPECT_EQ(rows[2]->txtProgressDetail->text, "7 / 5");
    EXPECT_EQ(rows[2]->txtTitle->text, "over title");
    EXPECT_FALSE(rows[2]->secondaryIcon->gameObject()->activeSelf());

    // Once collected, the hidden achievement is listed (among the collected, in order).
    PlayerPrefs::SetInt("AchievementStorage_Collected_hidden", 1);
    list->Show();
    h->Step(1);
    rows = Rows(list);
    // Four rows, not seven: showing the list again replaces the earlier rows.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->achievement->Id(), "hidden");
    EXPECT_EQ(rows[1]->achievement->Id(), "done");
}

TEST_F(AchievementScreensTest, ThePopupShowsEachBatchAndShrinksItsCards) {
    SceneObject* popupObject = SceneObject::CreateUI("Popup");
    // Switched off first, so that the checks below can tell whether Show activated it.
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<AchievementNotificationController>();
    popup->collectedAchievementPrefab = Template<AchievementNotificationItemController>("Card");
    popup->collectedAchievementContainer = SceneObject::CreateUI("Cards", popupObject);
    // An empty batch is logged but must not open the popup.
    popup->Show({});
    EXPECT_TRUE(h->log.contains("Show achievements: 0"));
    EXPECT_FALSE(popupObject->activeSelf());

    popup->Show({Make<GeneralAchievement>("one", {}), Make<GeneralAchievement>("two", {})});
    EXPECT_TRUE(popupObject->activeSelf());
    // Reads the container anew on each call, because a new batch replaces the cards.
    auto cards = [&] {
        std::vector<AchievementNotificationItemController*> out;
        Transform* container = popup->collectedAchievementContainer->transform();
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* c = container->GetChild(i)->gameObject()->GetComponent<AchievementNotificationItemController>())
                out.push_back(c);
        return out;
    };
    ASSERT_EQ(cards().size(), 2u);
    EXPECT_EQ(cards()[1]->txtTitle->text, "two title");
    h->Step(5 * 60);
    auto firstBatch = cards();
    popup->Show({Make<GeneralAchievement>("three", {})});
    h->Step(1);
    ASSERT_EQ(cards().size(), 1u);
    AchievementNotificationItemController* card = cards()[0];
    EXPECT_EQ(card->txtTitle->text, "three title");
    // With 60 frames to a second, 5.9 s is 354 frames and 0.7 s is 42. Counting the single step
    // above, the card is at full size after 355 frames and gone after 397. The 301 frames since
    // the first batch do not count, so the time starts again with each batch.
    h->Step(static_cast<int>(5.9f * 60));
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1.0f);
    h->Step(static_cast<int>(0.7f * 60));
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 0.0f);
    EXPECT_TRUE(card->gameObject()->activeSelf());  // kept at zero scale
}

}  // namespace
}  // namespace nf::test
