// Fuzz target: arbitrary chart event values handed to the round's chart actions. The first
// byte picks the action, the rest is split at the first '|' into the two values. The round
// keeps a usable box speed, camera size and stage scale whatever the values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"

namespace {

// Built once, on the first input, and shared by the later ones, so whatever an event changes stays
// changed until Reset puts it back. Only the values Reset writes start out equal for each input.
struct Round {
    std::unique_ptr<nf::HeadlessHarness> harness;
    nf::GameController* gc = nullptr;

    Round() {
        nf::Debug::SetStderrEnabled(false);
        harness = std::make_unique<nf::HeadlessHarness>();
        nf::SceneObject* holder = nf::SceneObject::Create("Round");
        holder->SetActive(false);  // its own frame step and loading stay out of the way
        gc = holder->AddComponent<nf::GameController>();
        nf::SceneObject* bg = nf::SceneObject::Create("Background");
        gc->background = bg;
        nf::SceneObject* stage = nf::SceneObject::Create("Stage", bg);
        nf::MapData* map = stage->AddComponent<nf::MapData>();
        gc->mapData = map;
        // The name decides the slot: Me, Op and Pal each fill one pointer, and OpAlt falls through
        // to the last branch and joins the opPlayers list.
        for (const char* name : {"Me", "Op", "Pal", "OpAlt"}) {
            nf::Character* c = nf::SceneObject::Create(name, stage)->AddComponent<nf::Character>();
            if (std::string(name) == "Me") map->myPlayer = c;
            else if (std::string(name) == "Op") map->opPlayer = c;
            else if (std::string(name) == "Pal") map->companionPlayer = c;
            else map->opPlayers.emplace_back(c);
        }
        nf::SceneObject* cam = nf::SceneObject::Create("Camera");
        gc->mainCamera = cam->AddComponent<nf::Camera>();
        // Both sizes start at 5, and Reset later copies the base back into the camera, so
        // baseCameraSize must be set before the first Reset.
        gc->baseCameraSize = gc->mainCamera->orthographicSize = 5.0f;
        gc->baseMapScale = 1.0f;
        gc->distanceMoving = 9.0f;
    }

    void Reset() {
        // Tweens go first: one left running from the previous input could overwrite the values
        // restored below on the next update.
        nf::Tweens::KillAll();
        gc->boxSpeed = 6.25f;
        // Derived from the two fields, so it must follow the boxSpeed line: 9 / 6.25 = 1.44.
        gc->timeMoving = gc->distanceMoving / gc->boxSpeed;
        gc->mainCamera->orthographicSize = gc->baseCameraSize;
        gc->mapData->transform()->SetLocalScale(glm::vec3(1.0f));
    }
};

// Zero, negative values, infinities and NaN all fail.
bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Round round;
    if (size == 0) return 0;
    round.Reset();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t bar = text.find('|');
    nf::music::NoteEventItem item;
    // Folds the byte into 0 to 6, so byte 9 picks action 2.
    item.triggerType = static_cast<nf::music::TriggerType>(data[0] % 7);
    // With no bar, find gives npos and the whole text becomes the first value. "a|b|c" splits into
    // "a" and "b|c".
    item.mappingEventData1 = text.substr(0, bar);
    item.mappingEventData2 = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    round.gc->HandleEvent(item);
    // Eight steps of 0.25 make two seconds, so tweens the event started have moved their targets
    // before the checks read them.
    for (int i = 0; i < 8; ++i) nf::Tweens::Update(0.25f, 0.25f);
    nf::GameController& gc = *round.gc;
    if (!Usable(gc.boxSpeed) || !std::isfinite(gc.timeMoving)) __builtin_trap();
    if (!Usable(gc.mainCamera->orthographicSize)) __builtin_trap();
    if (!std::isfinite(gc.mapData->transform()->localScale().x)) __builtin_trap();
    return 0;
}
