#pragma once
// Animator controllers for stage-figure tests, in the same form as the figures' controller
// files: an "Idle" loop (speed parameter "IdleSpeed"), one short state per trigger reached
// from any state, and back to "Idle" when it ends.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_model.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "progression/character.hpp"

namespace nf::test {

// Trigger names of the poses of directions first..last for each prefix.
inline std::vector<std::string> PoseTriggers(const std::vector<std::string>& prefixes, int first, int last) {
    std::vector<std::string> out;
    for (const std::string& p : prefixes)
        for (int d = first; d <= last; ++d) out.push_back(p + std::to_string(d));
    return out;
}

// The poses a full four-direction figure has.
inline std::vector<std::string> FourDirectionPoses() {
    return PoseTriggers({"Sing", "SingLongStart", "SingLongEnd", "MissNote"}, 0, 3);
}

inline std::shared_ptr<AnimatorController> FigureController(const std::vector<std::string>& triggers,
                                                            float idleLength = 1.0f,
                                                            const std::vector<std::string>& floats = {"IdleSpeed"},
                                                            const std::vector<std::pair<std::string, float>>& extraClips = {}) {
    nlohmann::json j;
    j["name"] = "TestFigure";
    j["parameters"] = nlohmann::json::array({{{"name", "Idle"}, {"type", "trigger"}}});
    for (const std::string& f : floats) j["parameters"].push_back({{"name", f}, {"type", "float"}, {"default", 1.0}});
    j["clips"] = nlohmann::json::array({{{"name", "Idle"}, {"length", idleLength}, {"loop", true}}});
    j["states"] = nlohmann::json::array({{{"name", "Idle"}, {"speedParameter", "IdleSpeed"}}});
    j["transitions"] = nlohmann::json::array({{{"from", "*"}, {"to", "Idle"}, {"trigger", "Idle"}}});
    for (const std::string& t : triggers) {
        j["parameters"].push_back({{"name", t}, {"type", "trigger"}});
        j["clips"].push_back({{"name", t}, {"length", 0.25}, {"loop", false}});
        j["states"].push_back({{"name", t}});
        j["transitions"].push_back({{"from", "*"}, {"to", t}, {"trigger", t}});
    }
    for (const auto& [clip, length] : extraClips) {
        j["clips"].push_back({{"name", clip}, {"length", length}, {"loop", false}});
        j["states"].push_back({{"name", clip}});
    }
    j["defaultState"] = "Idle";
    return AnimatorController::FromJson(j, "TestFigure");
}

// A figure with a body sprite and an animator holding the four-direction poses.
inline Character* MakeFigure(const std::string& name, SceneObject* parent = nullptr,
                             const std::vector<std::string>& triggers = FourDirectionPoses()) {
    SceneObject* go = SceneObject::Create(name, parent);
    go->AddComponent<SpriteRenderer>();
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(FigureController(triggers));
    Character* c = go->AddComponent<Character>();
    c->idleClip = "Idle";
    return c;
}

}  // namespace nf::test
