#pragma once
// Tools for trying out and checking figures:
// - TestCharacterController: keys 0/1/2 pick long-note, sing or miss mode; the arrow keys
//   (left, down, up, right = directions 0..3) make the scene's first figure pose.
// - CharacterDataUnitTest: logs, when it starts, every listed figure template that lacks
//   its Character, idle clip, icons or animator.
// - PlayerMoveController: moves a target by an on-screen stick, per frame, inside two
//   corner points.
// - AnimatorImporter: how an animation import names and maps direction clips (data only).
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/resources.hpp"
#include "progression/character.hpp"

namespace nf {

class TestCharacterController : public MonoBehaviour {
public:
    static constexpr const char* kDirectionKeys[4] = {"left", "down", "up", "right"};

    Handle<Character> character;
    bool isSingMode = false;
    bool isMissMode = false;

    void Start() override;
    void Update() override;
    void PressDirection(int direction);
    void ReleaseDirection(int direction);
    static void VisitFields(FieldVisitor& v, TestCharacterController& self);
};

class CharacterDataUnitTest : public MonoBehaviour {
public:
    std::vector<Handle<SceneObject>> listCharacters;

    void Start() override;
    static void CheckCharacter(const SceneObject* characterTemplate);
    static void VisitFields(FieldVisitor& v, CharacterDataUnitTest& self);
};

// The axes of an on-screen stick.
class IJoystick {
public:
    virtual ~IJoystick() = default;
    virtual float Horizontal() const = 0;
    virtual float Vertical() const = 0;
};

class PlayerMoveController : public MonoBehaviour {
public:
    static constexpr float kDefaultMoveSpeed = 5.0f;

    IJoystick* inputControl = nullptr;   // the scene's stick; none: no movement
    Handle<Transform> target;
    float moveSpeed = kDefaultMoveSpeed;
    bool canMove = true;
    Handle<Transform> boundaryTransform1;   // lower-left corner
    Handle<Transform> boundaryTransform2;   // upper-right corner

    void Update() override;
    // The stick's vector with its larger component scaled to +-1; zero at rest.
    glm::vec3 GetMoveDirection() const;
    static glm::vec3 MoveDirectionOf(glm::vec2 stick);
    static void VisitFields(FieldVisitor& v, PlayerMoveController& self);
};

struct MappingKey {
    std::string key;
    std::string notKey;
    std::string mappingKey;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MappingKey, key, notKey, mappingKey)

class AnimatorImporter : public DataAsset {
public:
    std::vector<std::string> characterKeywords{"left", "right", "up", "down"};
    std::vector<MappingKey> mappingKeys;
    std::string idleStateName = "Idle";
    std::string idleXmlFilter = "idle";
    static void VisitFields(FieldVisitor& v, AnimatorImporter& self);
};

void RegisterCharacterTestComponents();

}  // namespace nf
