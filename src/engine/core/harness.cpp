/*
 * Installs a manual wall clock, steps the engine with scripted input and answers queries by object
 * path. Step hands a frame the snapshot stored under its number, which Touch and PressKey fill
 * ahead of time. The queries go through Find and turn a missing object into an empty result, false
 * or -1.
 */
#include "engine/core/harness.hpp"

#include <algorithm>

#include "engine/core/process_state.hpp"

namespace nf {

HeadlessHarness::HeadlessHarness(uint64_t seed, int w, int h, StartState start) {
    // A fresh run starts from the same process state, whatever ran before it in this process.
    if (start == StartState::Fresh) ProcessState::ResetAll();
    Random::Seed(seed);
    Screen::SetSize(w, h);
    auto clock = std::make_unique<ManualWallClock>(std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)));
    // Taken before the move, which leaves the local pointer null; wall_ does not own the clock.
    wall_ = clock.get();
    Clock::Set(std::move(clock));
}

HeadlessHarness::~HeadlessHarness() { Clock::Set(nullptr); }

void HeadlessHarness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // With frameCount at 4, the coming step uses the snapshot stored under 5. The entry is
        // moved out and erased, so it is applied once.
        int next = Time::frameCount + 1;
        if (auto it = script_.find(next); it != script_.end()) {
            engine_.SetNextInput(std::move(it->second));
            script_.erase(it);
        }
        engine_.Step(dt);
    }
}

void HeadlessHarness::Touch(int fingerId, TouchPhase phase, glm::vec2 pos) {
    nf::Touch t;
    t.fingerId = fingerId;
    t.phase = phase;
    t.position = pos;
    // InputAt creates a missing snapshot, so several touches queued before one Step share that
    // frame.
    InputAt(frame() + 1).touches.push_back(t);
}

void HeadlessHarness::PressKey(const std::string& key) {
    InputAt(frame() + 1).keysDown.push_back(key);
    InputAt(frame() + 1).keysHeld.push_back(key);
    InputAt(frame() + 2).keysUp.push_back(key);
}

void HeadlessHarness::AdvanceRealTime(double s) {
    // The double holds the running sum and the float is derived from it, so small advances are not
    // lost to float rounding.
    Time::realtimeAsDouble += s;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
}

SceneObject* HeadlessHarness::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : World::Get().Roots()) {
        // Root names may repeat: if the first "Canvas" has no "Panel/Button", the search goes on
        // to the next root of that name.
        if (r->name != first) continue;
        SceneObject* f = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
        if (f) return f;
    }
    return nullptr;
}

bool HeadlessHarness::IsActive(std::string_view p) const {
    SceneObject* o = Find(p);
    return o && o->activeInHierarchy();
}

bool HeadlessHarness::IsActiveSelf(std::string_view p) const {
    SceneObject* o = Find(p);
    return o && o->activeSelf();
}

std::optional<glm::vec3> HeadlessHarness::Position(std::string_view p) const {
    SceneObject* o = Find(p);
    if (!o) return std::nullopt;
    return o->transform()->position();
}

std::optional<glm::vec3> HeadlessHarness::LocalPosition(std::string_view p) const {
    SceneObject* o = Find(p);
    if (!o) return std::nullopt;
    return o->transform()->localPosition();
}

int HeadlessHarness::SiblingIndex(std::string_view p) const {
    SceneObject* o = Find(p);
    return o ? o->GetSiblingIndex() : -1;
}

std::vector<std::string> HeadlessHarness::ChildNames(std::string_view p) const {
    std::vector<std::string> out;
    if (SceneObject* o = Find(p))
        for (auto& c : o->children()) out.push_back(c->name);
    return out;
}

std::optional<nlohmann::json> HeadlessHarness::Field(std::string_view p, std::string_view type, std::string_view field) const {
    SceneObject* o = Find(p);
    Component* c = o ? o->GetComponent(type) : nullptr;
    if (!c) return std::nullopt;
    return fields::Get(*c, field);
}

// An empty result does not tell which was missing: the object, the component or the field.
std::optional<std::string> HeadlessHarness::FieldText(std::string_view p, std::string_view type, std::string_view field) const {
    SceneObject* o = Find(p);
    Component* c = o ? o->GetComponent(type) : nullptr;
    if (!c) return std::nullopt;
    return fields::GetText(*c, field);
}

}  // namespace nf
