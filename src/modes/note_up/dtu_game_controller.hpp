#pragma once
// The note-up round: notes rise from below the screen to a line near the top. Every
// geometric decision of the base round (on the line, past it, entering or leaving the field,
// under the finger) is mirrored about the horizontal; the container moves up; the upper area
// is the perfect area. Loading, touches, judging, score, health and results are the base's.
// The scene turns the round's isNoteDownToUp flag on.
#include "gameplay/game_controller.hpp"

namespace nf {

class DTUGameController : public GameController {
public:
    static constexpr int kTapLayer1 = 106;
    static constexpr int kTapLayer2 = 105;

    static void VisitFields(FieldVisitor& v, DTUGameController& s) { GameController::VisitFields(v, s); }

    void ResetPerfectArea() override;
    void OnTapAreaLoaded() override;
    void MoveBoxContainer() override;
    void ResyncBoxContainer() override;
    Transform* GetPerfectArea(bool upward) const override;
    bool isTriggerPerfect(BoxBase& box) override;
    bool IsBoxOverLine(BoxBase& box, float d) override;
    bool isTriggerExitBottom1(BoxBase& box) override;
    bool isTriggerEnterBottom1(BoxBase& box) override;
    bool isTriggerEnterTop(BoxBase& box) override;
    bool IsBoxPassTouchArea(BoxBase& box) override;
    bool IsTouchNearBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) override;
    bool IsTouchOnBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched) override;
    std::vector<BoxBase*> getBoxTouched(glm::vec3 point, bool onlyLong, bool includeTouched) override;
    void addTouchEffect(BoxBase& box, glm::vec3 position, int lane, SceneObject* effectTemplate) override;
    Coroutine GoToHomeCor() override;
    void ReportSongStarted() override;
    void ReportSongFailed() override;
    void ReportSongCompleted() override;

private:
    float PerfectY() const;
};

}  // namespace nf
