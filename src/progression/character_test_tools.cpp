/*
 * Lets a developer pose a figure by keyboard, check figure templates and steer a target with a
 * stick. TestCharacterController::Update turns key events into PressDirection and
 * ReleaseDirection, which call the Character found in Start. CharacterDataUnitTest only writes log
 * lines and leaves the templates unchanged. PlayerMoveController::Update turns the stick into a
 * direction through MoveDirectionOf, then clamps the resulting step between two corner transforms.
 */
#include "progression/character_test_tools.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/log.hpp"

namespace nf {

namespace {

// A figure field counts as missing when the figure has no such field or it is null/empty.
bool HasFieldValue(Character& figure, const char* name) {
    const std::optional<nlohmann::json> value = fields::Get(figure, name);
    if (!value || value->is_null()) return false;
    return !(value->is_string() && value->get<std::string>().empty());
}

// The figure's animator: its own field when it has one, else on its object or first child.
bool HasAnimator(Character& figure) {
    if (HasFieldValue(figure, "animator")) return true;
    // Searches with the same arguments as Character::Awake, so a template passes when Awake would
    // find an animator for it.
    const SceneObject* o = figure.gameObject();
    return o && o->GetComponentInChildren<Animator>(true) != nullptr;
}

}  // namespace

// ---- TestCharacterController ----

void TestCharacterController::Start() { character = FindObjectOfType<Character>(); }

void TestCharacterController::Update() {
    // With both flags off the controller is in long-note mode, which is also the state it starts
    // in. The mode keys are read before the arrows, so a new mode already applies to an arrow
    // pressed in the same frame.
    if (Input::GetKeyDown("0")) isSingMode = isMissMode = false;
    if (Input::GetKeyDown("1")) {
        isSingMode = true;
        isMissMode = false;
    }
    if (Input::GetKeyDown("2")) {
        isSingMode = false;
        isMissMode = true;
    }
    for (int d = 0; d < 4; ++d)
        if (Input::GetKeyDown(kDirectionKeys[d])) PressDirection(d);
    // Releases come after presses, so a key that goes down and up within one frame still sends
    // SingLongStart before SingLongEnd.
    for (int d = 0; d < 4; ++d)
        if (Input::GetKeyUp(kDirectionKeys[d])) ReleaseDirection(d);
}

void TestCharacterController::PressDirection(int direction) {
    Character* c = character.get();
    if (!c) return;
    if (isSingMode) c->Sing(direction);
    else if (isMissMode) c->MissNote(direction);
    else c->SingLongStart(direction);
}

void TestCharacterController::ReleaseDirection(int direction) {
    Character* c = character.get();
    // Only long poses need an end. The mode is read at the moment of release, not remembered from
    // the press.
    if (c && !isSingMode && !isMissMode) c->SingLongEnd(direction);
}

void TestCharacterController::VisitFields(FieldVisitor& v, TestCharacterController& self) {
    v.field("character", self.character);
}

// ---- CharacterDataUnitTest ----

void CharacterDataUnitTest::Start() {
    for (const Handle<SceneObject>& h : listCharacters) CheckCharacter(h.get());
}

void CharacterDataUnitTest::CheckCharacter(const SceneObject* characterTemplate) {
    // An empty slot in the list is skipped without a log line.
    if (!characterTemplate) return;
    const std::string& name = characterTemplate->name;
    Debug::Log("START Checking character " + name);
    Character* figure = characterTemplate->GetComponent<Character>();
    if (!figure) {
        Debug::LogError(name + " :: thieu class Character");
        // The remaining checks all read the Character, so they cannot run without one.
        return;
    }
    if (!HasFieldValue(*figure, "idleClip")) Debug::LogError(name + " :: Character thieu idleClip");
    if (figure->iconDie.empty()) Debug::LogError(name + " :: Character thieu iconDie");
    if (figure->icon.empty()) Debug::LogError(name + " :: Character thieu icon");
    if (!HasAnimator(*figure)) Debug::LogError(name + " :: Character thieu animator");
}

void CharacterDataUnitTest::VisitFields(FieldVisitor& v, CharacterDataUnitTest& self) {
    v.field("listCharacters", self.listCharacters);
}

// ---- PlayerMoveController ----

glm::vec3 PlayerMoveController::MoveDirectionOf(glm::vec2 stick) {
    // A NaN would pass through the divisions and the clamp into the target's position, so such
    // input counts as a stick at rest.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return glm::vec3(0.0f);
    // With both axes at zero the division below would be 0 / 0.
    if (stick.x == 0.0f && stick.y == 0.0f) return glm::vec3(0.0f);
    const float ax = std::abs(stick.x), ay = std::abs(stick.y);
    // A stick at (0.5, 0.25) gives (1, 0.5), and (0.2, -0.4) gives (0.5, -1) on the next line. A
    // light push therefore moves as fast as a full one, and a diagonal is longer than 1.
    if (ax >= ay) return {stick.x > 0.0f ? 1.0f : -1.0f, stick.y / ax, 0.0f};
    return {stick.x / ay, stick.y > 0.0f ? 1.0f : -1.0f, 0.0f};
}

glm::vec3 PlayerMoveController::GetMoveDirection() const {
    if (!inputControl) return glm::vec3(0.0f);
    return MoveDirectionOf({inputControl->Horizontal(), inputControl->Vertical()});
}

void PlayerMoveController::Update() {
    Transform* t = target.get();
    Transform* lo = boundaryTransform1.get();
    Transform* hi = boundaryTransform2.get();
    if (!canMove || !t || !lo || !hi) return;
    const glm::vec3 d = GetMoveDirection();
    const glm::vec3 p = t->position(), a = lo->position(), b = hi->position();
    // std::clamp needs lo <= hi: corners set the wrong way round still bound the area.
    auto bounded = [](float v, float e1, float e2) { return std::clamp(v, std::min(e1, e2), std::max(e1, e2)); };
    // The step is not scaled by frame time, so moveSpeed is a distance per frame. With x at 3,
    // speed 5 and edges -4 and 4, a push to the right gives 8, cut to 4. The clamp also runs at
    // rest, which pulls a target outside the area to its edge; z is kept.
    t->SetPosition({bounded(p.x + d.x * moveSpeed, a.x, b.x), bounded(p.y + d.y * moveSpeed, a.y, b.y), p.z});
}

// inputControl is a plain pointer and is not visited here, so code has to assign it.
void PlayerMoveController::VisitFields(FieldVisitor& v, PlayerMoveController& self) {
    v.field("target", self.target);
    v.field("moveSpeed", self.moveSpeed);
    v.field("canMove", self.canMove);
    v.field("boundaryTransform1", self.boundaryTransform1);
    v.field("boundaryTransform2", self.boundaryTransform2);
}

void AnimatorImporter::VisitFields(FieldVisitor& v, AnimatorImporter& self) {
    v.field("characterKeywords", self.characterKeywords);
    v.field("mappingKeys", self.mappingKeys);
    v.field("idleStateName", self.idleStateName);
    v.field("idleXmlFilter", self.idleXmlFilter);
}

// AnimatorImporter is left out because it is a DataAsset and not a component.
void RegisterCharacterTestComponents() {
    ComponentRegistry::Register<TestCharacterController>("TestCharacterController");
    ComponentRegistry::Register<CharacterDataUnitTest>("CharacterDataUnitTest");
    ComponentRegistry::Register<PlayerMoveController>("PlayerMoveController");
}

}  // namespace nf
