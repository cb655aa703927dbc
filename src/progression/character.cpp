#include "progression/character.hpp"

#include <algorithm>

namespace nf {

int Character::MirrorDirection(int direction) {
    switch (direction) {
        case 0: return 3;
        case 3: return 0;
        case 4: return 7;
        case 7: return 4;
        default: return direction;
    }
}

void Character::Fire(const std::string& name) {
    lastTrigger = name;
    firedTriggers.push_back(name);
}

void Character::Sing(int direction) {
    Fire("Sing" + std::to_string(isSwapCharacter ? MirrorDirection(direction) : direction));
}

void Character::SingLongStart(int direction) {
    Fire("SingLongStart" + std::to_string(isSwapCharacter ? MirrorDirection(direction) : direction));
}

void Character::SingLongEnd(int direction) {
    Fire("SingLongEnd" + std::to_string(isSwapCharacter ? MirrorDirection(direction) : direction));
}

void Character::MissNote(int direction) {
    Fire("MissNote" + std::to_string(isSwapCharacter ? MirrorDirection(direction) : direction));
}

void Character::Idle(int bpm) {
    lastIdleBpm = bpm;
    Fire("Idle");
}

bool Character::HasTag(const std::string& t) const {
    return tag == t || std::find(tags.begin(), tags.end(), t) != tags.end();
}

glm::vec3 Character::GetFootPosition() const {
    if (Transform* foot = footTranform.get()) return foot->position();
    return transform()->position();
}

void Character::SetPosition(const glm::vec3& point) {
    glm::vec3 current = transform()->position();
    transform()->SetPosition(point - (GetFootPosition() - current));
}

void Character::VisitFields(FieldVisitor& v, Character& self) {
    v.field("icon", self.icon);
    v.field("iconDie", self.iconDie);
    v.field("isHeroPrefab", self.isHeroPrefab);
    v.field("characterSelectionScale", self.characterSelectionScale);
    v.field("isSwapCharacter", self.isSwapCharacter);
    v.field("tag", self.tag);
    v.field("tags", self.tags);
    v.field("isCustomHealthBarColor", self.isCustomHealthBarColor);
    v.field("healthBarColor", self.healthBarColor);
    v.field("footTranform", self.footTranform);
    v.field("sortingOrder", self.sortingOrder);
}

}  // namespace nf
