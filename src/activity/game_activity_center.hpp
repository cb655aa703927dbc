#pragma once
// The activity bus: only the round's pushes so far. The bus's handlers (achievements,
// challenges, live events) come with the activity code; until then pushed activities
// wait in the queue, where tests read them.
#include <deque>
#include <memory>
#include <string>

#include "activity/round_result_record.hpp"

namespace nf {

class GameActivity {
public:
    virtual ~GameActivity() = default;
    virtual std::string Kind() const = 0;
    // Unique per activity made in this run.
    std::string Id() const { return Kind() + "-" + std::to_string(serial_); }
    // Numbers activities from 1 again (a fresh run; nothing made before may be pending).
    static void ResetSerials() { next_ = 1; }

private:
    static inline long long next_ = 1;
    long long serial_ = next_++;
};

class RoundCompletedActivity : public GameActivity {
public:
    explicit RoundCompletedActivity(std::shared_ptr<RoundResultRecord> r) : record(std::move(r)) {}
    std::string Kind() const override { return "RoundCompleted"; }
    std::shared_ptr<RoundResultRecord> record;
};

class RoundLostActivity : public GameActivity {
public:
    explicit RoundLostActivity(std::shared_ptr<RoundResultRecord> r) : record(std::move(r)) {}
    std::string Kind() const override { return "RoundLost"; }
    std::shared_ptr<RoundResultRecord> record;
};

class GameActivityCenter {
public:
    static GameActivityCenter& Instance() {
        static GameActivityCenter c;
        return c;
    }
    // Refuses an activity whose id is already pending ("Double activity: " + id).
    void PushActivity(std::shared_ptr<GameActivity> activity);
    std::deque<std::shared_ptr<GameActivity>> pending;
};

}  // namespace nf
