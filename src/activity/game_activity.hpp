#pragma once
// Activities: facts about play pushed to the activity bus. Each kind carries a tag (its class
// name) that handlers declare; every activity gets a new lower-case 36-character GUID as id.
// Payloads are built fresh on every GetPayload() call and hold the round's record by
// reference, so a payload read later shows the record as it is then.
#include <memory>
#include <string>
#include <string_view>

#include "activity/round_result_record.hpp"

namespace nf {

class IChallenge;

// A new lower-case 36-character version-4 GUID. Drawn from a source of its own, seeded once
// from the system: the game's seeded random source repeats after a reseed, and an id made
// again would refuse a live handler or activity as a duplicate.
std::string NewActivityGuid();

// --- payloads ----------------------------------------------------------------------------
class ActivityPayload {
public:
    virtual ~ActivityPayload() = default;
};

// The payload of a finished (or lost) round.
class RoundFinishedActivity : public ActivityPayload {
public:
    explicit RoundFinishedActivity(std::shared_ptr<RoundResultRecord> record) : record_(std::move(record)) {}
    const RoundResultRecord& Record() const { return *record_; }
    const std::shared_ptr<RoundResultRecord>& RecordPtr() const { return record_; }

private:
    std::shared_ptr<RoundResultRecord> record_;
};

// The payload of a running round's update.
class RoundLiveUpdateActivity : public ActivityPayload {
public:
    explicit RoundLiveUpdateActivity(std::shared_ptr<RoundResultRecord> record) : record_(std::move(record)) {}
    static std::shared_ptr<RoundLiveUpdateActivity> CreateEmpty() {
        return std::make_shared<RoundLiveUpdateActivity>(std::make_shared<RoundResultRecord>());
    }
    const RoundResultRecord& Record() const { return *record_; }

private:
    std::shared_ptr<RoundResultRecord> record_;
};

class ChallengeRoundPayload : public ActivityPayload {
public:
    ChallengeRoundPayload(std::shared_ptr<RoundResultRecord> record, std::shared_ptr<IChallenge> challenge)
        : record_(std::move(record)), challenge_(std::move(challenge)) {}
    const RoundResultRecord& Record() const { return *record_; }
    const std::shared_ptr<IChallenge>& Challenge() const { return challenge_; }

private:
    std::shared_ptr<RoundResultRecord> record_;
    std::shared_ptr<IChallenge> challenge_;
};

// An authored stage event's fact ("Hit " + eventId in texts).
struct ActionEvent {
    std::string eventId;
};

class ActionEventPayload : public ActivityPayload {
public:
    explicit ActionEventPayload(std::shared_ptr<const ActionEvent> e) : event_(std::move(e)) {}
    const ActionEvent& Event() const { return *event_; }

private:
    std::shared_ptr<const ActionEvent> event_;
};

// --- activities --------------------------------------------------------------------------
class IGameActivity {
public:
    virtual ~IGameActivity() = default;
    virtual const std::string& GetActivityId() const = 0;
    virtual std::shared_ptr<ActivityPayload> GetPayload() const = 0;
    virtual bool DropIfUnhandled() const = 0;
    // The kind tag: the class name of the activity kind.
    virtual std::string_view Kind() const = 0;
};

class GameActivity : public IGameActivity {
public:
    GameActivity();
    const std::string& GetActivityId() const override { return id_; }
    bool DropIfUnhandled() const override { return false; }
    // The same as GetActivityId (the rounds' tests read it so).
    const std::string& Id() const { return id_; }

private:
    std::string id_;
};

// Kinds that carry the round's record.
class RecordActivity : public GameActivity {
public:
    explicit RecordActivity(std::shared_ptr<RoundResultRecord> r) : record(std::move(r)) {}
    const std::shared_ptr<RoundResultRecord> record;
};

class ActionEventActivity : public GameActivity {
public:
    static constexpr std::string_view kKind = "ActionEventActivity";
    explicit ActionEventActivity(ActionEvent e) : actionEvent(std::make_shared<const ActionEvent>(std::move(e))) {}
    std::string_view Kind() const override { return kKind; }
    std::shared_ptr<ActivityPayload> GetPayload() const override { return std::make_shared<ActionEventPayload>(actionEvent); }
    const std::shared_ptr<const ActionEvent> actionEvent;
};

class RoundCompletedActivity : public RecordActivity {
public:
    static constexpr std::string_view kKind = "RoundCompletedActivity";
    using RecordActivity::RecordActivity;
    std::string_view Kind() const override { return kKind; }
    std::shared_ptr<ActivityPayload> GetPayload() const override { return std::make_shared<RoundFinishedActivity>(record); }
};

class RoundLostActivity : public RecordActivity {
public:
    static constexpr std::string_view kKind = "RoundLostActivity";
    using RecordActivity::RecordActivity;
    std::string_view Kind() const override { return kKind; }
    std::shared_ptr<ActivityPayload> GetPayload() const override { return std::make_shared<RoundFinishedActivity>(record); }
    bool DropIfUnhandled() const override { return true; }
};

class RoundResultEvent : public RecordActivity {
public:
    static constexpr std::string_view kKind = "RoundResultEvent";
    using RecordActivity::RecordActivity;
    std::string_view Kind() const override { return kKind; }
    std::shared_ptr<ActivityPayload> GetPayload() const override { return std::make_shared<RoundLiveUpdateActivity>(record); }
};

class ChallengeRoundActivity : public RecordActivity {
public:
    static constexpr std::string_view kKind = "ChallengeRoundActivity";
    ChallengeRoundActivity(std::shared_ptr<IChallenge> c, std::shared_ptr<RoundResultRecord> r)
        : RecordActivity(std::move(r)), challenge(std::move(c)) {}
    std::string_view Kind() const override { return kKind; }
    std::shared_ptr<ActivityPayload> GetPayload() const override {
        return std::make_shared<ChallengeRoundPayload>(record, challenge);
    }
    const std::shared_ptr<IChallenge> challenge;
};

}  // namespace nf
