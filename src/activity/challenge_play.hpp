#pragma once
// The challenge round's two activity-side components. The event handler judges every
// published record of the running round against the playing task and, at the end of the
// song, the finished round (once: the outcome is kept for the result screen). The live label
// shows the task's lines coloured by the running record.
//
// The event handler starts before the round controller (ExecutionOrder), so it registers
// first and judges a finished round before the controller opens the result screen.
#include <string>

#include "activity/activity_handler.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"

namespace nf {

class ChallengeEventHandler : public MonoBehaviour, public ActivityHandler {
public:
    static constexpr int ExecutionOrder = -100;
    void Handle(const IGameActivity& activity) override;

protected:
    void Start() override;
    void OnDestroy() override { Dispose(); }
};

class ChallengeGameLiveUpdate : public MonoBehaviour, public ActivityHandler {
public:
    static constexpr int ExecutionOrder = -90;
    nf::Handle<Text> txtChallengeGameInformation;
    static void VisitFields(FieldVisitor& v, ChallengeGameLiveUpdate& self) {
        v.field("txtChallengeGameInformation", self.txtChallengeGameInformation);
    }
    void Handle(const IGameActivity& activity) override;

protected:
    void Start() override;
    void OnDestroy() override { Dispose(); }

private:
    void Show(const RoundResultRecord& record);
};

}  // namespace nf
