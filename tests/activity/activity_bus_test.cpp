// The activity bus: delivery by declared kind, pending and dropped activities, registration,
// the log of every step, and a throwing or vanished handler.
#include <functional>
#include <stdexcept>

#include "activity_fixture.hpp"
#include "engine/core/time.hpp"

namespace nf::test {
namespace {

// Stand-ins with the declarations of the game's handlers, recording what reaches them.
class Probe : public ActivityHandler {
public:
    // Only the pointer to the list is kept, so the list must outlive the probe. Several probes may
    // write to one list, which then shows the order of delivery between them; the tag tells them
    // apart.
    explicit Probe(std::vector<std::string>* seen, std::string tag) : seen_(seen), tag_(std::move(tag)) {}
    void Handle(const IGameActivity& a) override {
        // Recorded before the hook runs, so a delivery still shows when the hook throws.
        seen_->push_back(tag_ + ":" + std::string(a.Kind()));
        if (onHandle) onHandle(a);
    }
    // Optional behaviour for one test, such as pushing, throwing or unregistering in the middle of
    // a delivery. An empty hook is skipped.
    std::function<void(const IGameActivity&)> onHandle;

private:
    std::vector<std::string>* seen_;
    std::string tag_;
};
class AchievementsProbe : public Probe {
    using Probe::Probe;
};
class ChallengeRoundProbe : public Probe {
    using Probe::Probe;
};
class ChallengeEventsProbe : public Probe {
    using Probe::Probe;
};
// Derived from a declaring class without a declaration of its own.
class UndeclaredProbe : public AchievementsProbe {
    using AchievementsProbe::AchievementsProbe;
};
// Declarations belong to a class, which is why each set of kinds has its own probe type. Only this
// one takes lost rounds and action events. All three take completed rounds, so the pushed kind
// decides which probes can be reached.
NF_HANDLES_ACTIVITY(AchievementsProbe, RoundCompletedActivity, RoundLostActivity, ActionEventActivity);
NF_HANDLES_ACTIVITY(ChallengeRoundProbe, ChallengeRoundActivity, RoundCompletedActivity);
NF_HANDLES_ACTIVITY(ChallengeEventsProbe, RoundResultEvent, RoundCompletedActivity);

class ActivityBusTest : public ActivityTest {
public:
    std::vector<std::string> seen;
    // Shared by all activities of a test, which hold the pointer and not a copy.
    std::shared_ptr<RoundResultRecord> record = std::make_shared<RoundResultRecord>();

    // Each call makes a new activity with its own id, so two calls are two different activities to
    // the bus. To push the same one twice, a test has to keep the pointer.
    std::shared_ptr<GameActivity> Completed() { return std::make_shared<RoundCompletedActivity>(record); }
    std::shared_ptr<GameActivity> Lost() { return std::make_shared<RoundLostActivity>(record); }
    std::shared_ptr<GameActivity> Action() { return std::make_shared<ActionEventActivity>(ActionEvent{"cheer"}); }
};

TEST_F(ActivityBusTest, TheBusEdgeCasesDeliverAndLogInOrder) {
    struct Case {
        const char* name;
        // Runs the case; returns the log needles expected in this order.
        std::function<std::vector<std::string>(ActivityBusTest&)> run;
        // The exact deliveries as tag and kind, across all handlers of the case. An empty list
        // means that nothing may arrive.
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"pending until an accepting handler registers, then both in push order",
         [](ActivityBusTest& t) {
             auto first = t.Completed(), second = t.Action();
             t.Bus().PushActivity(first);
             t.Bus().PushActivity(second);
             t.h->Step(2);
             // With nobody registered, frames pass without losing or reordering anything.
             EXPECT_EQ(t.Bus().pending.size(), 2u);
             AchievementsProbe keep(&t.seen, "A");
             t.Bus().Register(keep);
             t.h->Step(1);
             EXPECT_TRUE(t.Bus().pending.empty());
             // The handler is a local of the case, so it is unregistered before it goes out of
             // scope. The other cases do the same.
             t.Bus().Unregister(keep);
             // In the log, "handler:" is the number of handlers registered at the time of the
             // push, and "act:" is the number of activities waiting at the registration.
             return std::vector<std::string>{"PushActivity, RoundCompletedActivity, handler: 0",
                                             "PushActivity, ActionEventActivity, handler: 0",
                                             "REGISTER HANDLER: AchievementsProbe, act: 2",
                                             "CURRENT UNHANDLE ACTIVITY: 2",
                                             "HANDLER: AchievementsProbe",
                                             "HANDLER: START " + keep.Id(),
                                             "HANDLER: END " + keep.Id(),
                                             "HANDLER: AchievementsProbe",
                                             "HANDLED: 2"};
         },
         {"A:RoundCompletedActivity", "A:ActionEventActivity"}},
        {"a lost round with only challenge handlers is dropped unhandled",
         [](ActivityBusTest& t) {
             ChallengeEventsProbe challengeEvents(&t.seen, "E");
             ChallengeRoundProbe round(&t.seen, "R");
             t.Bus().Register(challengeEvents);
             t.Bus().Register(round);
             // Neither probe declares the lost round. A lost round asks to be dropped in that
             // case, so it leaves the queue after one frame and counts as handled, with an empty
             // list of handlers.
             t.Bus().PushActivity(t.Lost());
             t.h->Step(1);
             EXPECT_TRUE(t.Bus().pending.empty());
             t.Bus().Unregister(challengeEvents);
             t.Bus().Unregister(round);
             return std::vector<std::string>{"PushActivity, RoundLostActivity, handler: 2",
                                             "CURRENT UNHANDLE ACTIVITY: 1", "HANDLER: ", "HANDLED: 1"};
         },
         {}},
        {"a lost round with no handler at all waits for the first registration",
         [](ActivityBusTest& t) {
             t.Bus().PushActivity(t.Lost());
             t.h->Step(3);
             // Dropping needs at least one registered handler. Until then even a droppable
             // activity is kept.
             EXPECT_EQ(t.Bus().pending.size(), 1u);
             ChallengeEventsProbe challengeEvents(&t.seen, "E");
             // This handler does not take lost rounds either, but its presence ends the wait: the
             // round is dropped in the next frame and nothing is delivered.
             t.Bus().Register(challengeEvents);
             t.h->Step(1);
             EXPECT_TRUE(t.Bus().pending.empty());
             t.Bus().Unregister(challengeEvents);
             return std::vector<std::string>{"PushActivity, RoundLostActivity, handler: 0",
                                             "REGISTER HANDLER: ChallengeEventsProbe, act: 1",
                                             "CURRENT UNHANDLE ACTIVITY: 1", "HANDLED: 1"};
         },
         {}},
        {"an action event waits under challenge handlers until the achievements register",
         [](ActivityBusTest& t) {
             ChallengeEventsProbe challengeEvents(&t.seen, "E");
             t.Bus().Register(challengeEvents);
             t.Bus().PushActivity(t.Action());
             t.h->Step(3);
             // Unlike a lost round, an action event is not dropped when the registered handlers do
             // not take it. It is looked at again in each frame, logged as "HANDLED: 0", until a
             // handler that takes it registers.
             EXPECT_EQ(t.Bus().pending.size(), 1u);
             AchievementsProbe achievements(&t.seen, "A");
             t.Bus().Register(achievements);
             t.h->Step(1);
             EXPECT_TRUE(t.Bus().pending.empty());
             t.Bus().Unregister(challengeEvents);
             t.Bus().Unregister(achievements);
             return std::vector<std::string>{"CURRENT UNHANDLE ACTIVITY: 1", "HANDLED: 0", "CURRENT UNHANDLE ACTIVITY: 1",
                                             "HANDLED: 0", "HANDLER: AchievementsProbe", "HANDLED: 1"};
         },
         {"A:ActionEventActivity"}},
        {"a finished round reaches both handlers once, in registration order",
         [](ActivityBusTest& t) {
             AchievementsProbe achievements(&t.seen, "A");
             ChallengeRoundProbe round(&t.seen, "R");
             t.Bus().Register(achievements);
             t.Bus().Register(round);
             t.Bus().PushActivity(t.Completed());
             // One frame is enough for the delivery. The further two would expose a second one.
             t.h->Step(3);
             EXPECT_TRUE(t.Bus().pending.empty());
             t.Bus().Unregister(achievements);
             t.Bus().Unregister(round);
             return std::vector<std::string>{"HANDLER: AchievementsProbe, ChallengeRoundProbe",
                                             "HANDLER: START " + achievements.Id(), "HANDLER: END " + achievements.Id(),
                                             "HANDLER: START " + round.Id(), "HANDLER: END " + round.Id(),
                                             "HANDLED: 1"};
         },
         {"A:RoundCompletedActivity", "R:RoundCompletedActivity"}},
        {"a push from inside Handle is delivered in the next frame",
         [](ActivityBusTest& t) {
             AchievementsProbe achievements(&t.seen, "A");
             // The hook also runs for the action it pushes. Without this flag each delivery would
             // push another action.
             bool pushed = false;
             achievements.onHandle = [&](const IGameActivity&) {
                 if (!pushed) t.Bus().PushActivity(t.Action());
                 pushed = true;
             };
             t.Bus().Register(achievements);
             t.Bus().PushActivity(t.Completed());
             t.h->Step(1);
             // The frame works on the activities that were waiting when it began. The action
             // pushed during the delivery is still pending here and arrives with the next step.
             EXPECT_EQ(t.seen.size(), 1u);
             EXPECT_EQ(t.Bus().pending.size(), 1u);
             t.h->Step(1);
             t.Bus().Unregister(achievements);
             return std::vector<std::string>{"HANDLER: START " + achievements.Id(),
                                             "PushActivity, ActionEventActivity, handler: 1", "HANDLED: 1",
                                             "CURRENT UNHANDLE ACTIVITY: 1", "HANDLED: 1"};
         },
         {"A:RoundCompletedActivity", "A:ActionEventActivity"}},
        {"registering one handler twice keeps one registration",
         [](ActivityBusTest& t) {
             AchievementsProbe achievements(&t.seen, "A");
             t.Bus().Register(achievements);
             // The second call is logged and otherwise ignored. A second entry would deliver the
             // round twice, which the expected list rules out.
             t.Bus().Register(achievements);
             EXPECT_EQ(t.Bus().HandlerCount(), 1u);
             t.Bus().PushActivity(t.Completed());
             t.h->Step(1);
             t.Bus().Unregister(achievements);
             return std::vector<std::string>{"REGISTER HANDLER: " + achievements.Id(),
                                             "REGISTER HANDLER: AchievementsProbe, act: 0",
                                             "REGISTER HANDLER: " + achievements.Id(),
                                             "Handler type: AchievementsProbe is existing"};
         },
         {"A:RoundCompletedActivity"}},
        {"unregistering a handler that is not registered changes nothing",
         [](ActivityBusTest& t) {
             AchievementsProbe achievements(&t.seen, "A");
             ChallengeRoundProbe stranger(&t.seen, "S");
             t.Bus().Register(achievements);
             // Has to leave the other registration alone. The request is still logged under the
             // stranger's id.
             t.Bus().Unregister(stranger);
             EXPECT_EQ(t.Bus().HandlerCount(), 1u);
             t.Bus().PushActivity(t.Completed());
             t.h->Step(1);
             t.Bus().Unregister(achievements);
             return std::vector<std::string>{"UNREGISTER HANDLER: " + stranger.Id(), "HANDLER: AchievementsProbe"};
         },
         {"A:RoundCompletedActivity"}},
        {"a subclass without its own declaration receives nothing",
         [](ActivityBusTest& t) {
             UndeclaredProbe undeclared(&t.seen, "U");
             t.Bus().Register(undeclared);
             t.Bus().PushActivity(t.Completed());
             t.h->Step(2);
             // The base class declares completed rounds, but the declaration is not inherited, so
             // the round stays pending although a handler is registered.
             EXPECT_EQ(t.Bus().pending.size(), 1u);
             t.Bus().Unregister(undeclared);
             return std::vector<std::string>{"REGISTER HANDLER: UndeclaredProbe, act: 0", "CURRENT UNHANDLE ACTIVITY: 1",
                                             "HANDLED: 0"};
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already called SetUp for this test and calls TearDown after it.
        // Tearing down first and setting up again keeps the calls paired and gives each case a
        // fresh bus and log.
        TearDown();
        SetUp();
        // A member of the fixture object, which lives through all cases, so it is emptied by hand.
        seen.clear();
        const std::vector<std::string> log = c.run(*this);
        EXPECT_EQ(seen, c.delivered);
        // The expected texts must appear in this order, but other lines may stand between them.
        EXPECT_TRUE(h->log.inOrder(log));
        if (!h->log.inOrder(log))
            for (const auto& line : h->log.texts()) ADD_FAILURE() << line;
    }
}

TEST_F(ActivityBusTest, ActivitiesCarryNewGuidsAndAPushTwiceIsRefused) {
    auto a = Completed();
    auto b = Completed();
    // Must hold before the loop below, which indexes all 36 characters.
    ASSERT_EQ(a->GetActivityId().size(), 36u);
    for (size_t i = 0; i < 36; ++i) {
        const char ch = a->GetActivityId()[i];
        // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) EXPECT_EQ(ch, '-');
        else EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << a->GetActivityId();
    }
    EXPECT_NE(a->GetActivityId(), b->GetActivityId());
    // A reseeded game random source does not make an id again.
    Random::Seed(1);
    const std::string afterSeed = Completed()->GetActivityId();
    const std::string handlerAfterSeed = AchievementsProbe(&seen, "x").Id();
    // The same seed again, followed by the same two creations in the same order. Ids drawn from
    // the game's random source would repeat pairwise here.
    Random::Seed(1);
    EXPECT_NE(Completed()->GetActivityId(), afterSeed);
    EXPECT_NE(AchievementsProbe(&seen, "x").Id(), handlerAfterSeed);
    Bus().PushActivity(a);
    // The same object and therefore the same id. The push is logged as a double, and only one copy
    // waits in the queue.
    Bus().PushActivity(a);
    EXPECT_EQ(Bus().pending.size(), 1u);
    EXPECT_TRUE(h->log.inOrder({"PushActivity, RoundCompletedActivity, handler: 0", "Double activity: " + a->GetActivityId(),
                                "PushActivity, RoundCompletedActivity, handler: 0"}));
    // Payloads are new objects holding the round's own record.
    auto p1 = a->GetPayload(), p2 = a->GetPayload();
    // Compares the pointers: each call returns a separate payload object.
    EXPECT_NE(p1, p2);
    // Written after the payloads were made, yet visible through them, because they refer to the
    // round's record and do not copy it.
    record->Score = 77;
    EXPECT_EQ(dynamic_cast<RoundFinishedActivity&>(*p1).Record().Score, 77);
    // This answer separates the two kinds on the bus: an unwanted lost round is discarded, an
    // unwanted completed round waits.
    EXPECT_TRUE(Lost()->DropIfUnhandled());
    EXPECT_FALSE(a->DropIfUnhandled());
}

TEST_F(ActivityBusTest, AThrowingHandlerIsLoggedAndNothingIsDeliveredTwice) {
    AchievementsProbe thrower(&seen, "T");
    // Registered after the throwing handler, so it is reached only if the exception stays confined
    // to that one handler.
    ChallengeRoundProbe after(&seen, "R");
    thrower.onHandle = [](const IGameActivity&) { throw std::runtime_error("broken card"); };
    Bus().Register(thrower);
    Bus().Register(after);
    Bus().PushActivity(Completed());
    Bus().PushActivity(Action());
    // One frame would deliver both activities. The extra frames check that a failed delivery is
    // not tried again.
    h->Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"T:RoundCompletedActivity", "R:RoundCompletedActivity",
                                              "T:ActionEventActivity"}));
    EXPECT_TRUE(Bus().pending.empty());
    // Once for the round and once for the action, so a handler that throws stays registered and
    // gets the next activity.
    EXPECT_EQ(h->log.count("HANDLER: ERROR " + thrower.Id() + ": broken card"), 2u);
    Bus().Unregister(thrower);
    Bus().Unregister(after);
}

TEST_F(ActivityBusTest, AHandlerDestroyedWithoutUnregisterIsSkipped) {
    // Held by pointer so that the test can destroy it at a chosen moment while the bus still knows
    // it.
    auto gone = std::make_unique<AchievementsProbe>(&seen, "G");
    AchievementsProbe stays(&seen, "S");
    // Copied now, because the handler no longer exists when the log is checked.
    const std::string goneId = gone->Id();
    Bus().Register(*gone);
    Bus().Register(stays);
    gone.reset();
    Bus().PushActivity(Completed());
    h->Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"S:RoundCompletedActivity"}));
    EXPECT_TRUE(h->log.contains("HANDLER: GONE " + goneId));
    // Only the remaining handler counts after the delivery; the entry of the destroyed one is
    // gone.
    EXPECT_EQ(Bus().HandlerCount(), 1u);
    Bus().Unregister(stays);
}

TEST_F(ActivityBusTest, AnUnregistrationInsideHandleAppliesFromTheNextActivity) {
    AchievementsProbe first(&seen, "A");
    AchievementsProbe second(&seen, "B");
    // Runs while the completed round is being handed out, when the second handler is still to
    // come.
    first.onHandle = [&](const IGameActivity&) { Bus().Unregister(second); };
    Bus().Register(first);
    // Two handlers of one class can be registered side by side. A duplicate is the same handler
    // again, not another of its type.
    Bus().Register(second);
    Bus().PushActivity(Completed());
    Bus().PushActivity(Action());
    h->Step(1);
    // B still gets the round during which it was unregistered, but not the action, although both
    // are delivered in the same frame and its class takes both kinds.
    EXPECT_EQ(seen, (std::vector<std::string>{"A:RoundCompletedActivity", "B:RoundCompletedActivity",
                                              "A:ActionEventActivity"}));
    Bus().Unregister(first);
}

}  // namespace
}  // namespace nf::test
