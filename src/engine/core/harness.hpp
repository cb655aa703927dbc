#pragma once
// Headless harness for tests and tools: an Engine with virtual clocks, scripted input, a log
// recorder and queries by object path.
//
//   nf::HeadlessHarness h;                  // fresh world, seed 1, 1080x1920 screen
//   h.LoadScene("Demo");                    // or build objects directly
//   h.Step(60, 1.0f / 60);                  // 60 frames
//   h.InputAt(h.frame() + 1).touches.push_back({0, nf::TouchPhase::Began, {100, 200}});
//   EXPECT_TRUE(h.IsActive("Canvas/Panel"));
//   EXPECT_EQ(h.FieldText("Player", "Mover", "speed"), "3");
//   EXPECT_TRUE(h.log.contains("DemoSpinner: start"));
//
// Object paths are hierarchy paths from a scene root ("Canvas/Panel/Button"), inactive objects
// included.
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class HeadlessHarness {
public:
    // What a new harness does with the process-wide state (ProcessState).
    enum class StartState {
        Fresh,   // resets all of it: a test run that starts as if the process were new
        Kept,    // keeps it: the game's own headless run, whose command line set it up
    };
    explicit HeadlessHarness(uint64_t seed = 1, int screenWidth = 1080, int screenHeight = 1920,
                             StartState start = StartState::Fresh);
    ~HeadlessHarness();

    Engine& engine() { return engine_; }
    LogCapture log;
    // The wall clock (starts at 2026-01-01T00:00:00Z, UTC offset 0).
    ManualWallClock& wallClock() { return *wall_; }

    bool LoadScene(const std::string& name) { return SceneManager::LoadSceneImmediate(name); }
    // A fixture scene from JSON text or a node ({"objects": [...]}, see serialize.hpp).
    void LoadSceneJson(const nlohmann::json& scene, const std::string& name = "Fixture") {
        SceneManager::LoadSceneFromJson(name, scene);
    }

    // Runs `frames` frames of dt seconds; scripted input is applied to the frame it names.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Number of frames stepped so far (Time::frameCount).
    int frame() const { return Time::frameCount; }
    // The input snapshot of a future frame (frame numbers as Time::frameCount will read them).
    InputSnapshot& InputAt(int frame) { return script_[frame]; }
    // Shortcut: one touch for the next frame.
    void Touch(int fingerId, TouchPhase phase, glm::vec2 pos);
    void PressKey(const std::string& key);   // down + held next frame, up the frame after

    // Moves real time (realtimeSinceStartup) without stepping a frame.
    void AdvanceRealTime(double seconds);
    void AdvanceWallClock(std::chrono::duration<double> d) { wall_->Advance(d); }

    // ---- queries ----
    SceneObject* Find(std::string_view path) const;
    bool Exists(std::string_view path) const { return Find(path) != nullptr; }
    bool IsActive(std::string_view path) const;           // active in hierarchy
    bool IsActiveSelf(std::string_view path) const;
    std::optional<glm::vec3> Position(std::string_view path) const;
    std::optional<glm::vec3> LocalPosition(std::string_view path) const;
    int SiblingIndex(std::string_view path) const;        // -1 when missing
    std::vector<std::string> ChildNames(std::string_view path) const;
    std::optional<nlohmann::json> Field(std::string_view path, std::string_view type, std::string_view field) const;
    std::optional<std::string> FieldText(std::string_view path, std::string_view type, std::string_view field) const;

private:
    Engine engine_;
    ManualWallClock* wall_ = nullptr;
    std::map<int, InputSnapshot> script_;
};

}  // namespace nf
