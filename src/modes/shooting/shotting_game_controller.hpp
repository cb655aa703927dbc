#pragma once
// The shooting round: instead of tapping lanes the player drags a gun sideways; while a
// finger is down the gun fires every frame at the boxes its sight covers, and a box under the
// sight counts as tapped (judged by the base round at that moment). Long boxes stay held
// while the sight stays on them and the finger stays down; lifting the finger releases them.
// Everything else (spawning, judging, score, health, results) is the base round's.
//
// Sound: a single shot plays the gun's shot effect once per pressed short box; a long box
// starts the looping shot, which stops when the box is let go. Without a gun (no
// "GunsConfig", or an empty gun list) the sight tests have no sight and firing does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/sprite_renderer.hpp"
#include "gameplay/game_controller.hpp"

namespace nf {

class GunController;

// The gun templates of the shooting round: resources "GunsConfig", a JSON text
// {"listGuns": ["<template path>", ...]}, each template carrying a GunController.
class GunsConfig {
public:
    static constexpr const char* kResourcePath = "GunsConfig";
    static constexpr size_t kMaxGuns = 64;

    std::vector<SceneObject*> listGuns;

    // The config read from its text; problems are logged with the source name and the
    // unusable entries left out. An unreadable text gives an empty list.
    static GunsConfig FromJsonText(const std::string& text, const std::string& source);
    // The config from the resources, or nullopt (logged) when there is none.
    static std::optional<GunsConfig> Load();
    // The first gun whose gunID is `id`; else the first gun; none for an empty list.
    SceneObject* GetGunByID(const std::string& id) const;
};

class ShottingGameController : public GameController {
public:
    Handle<Transform> gunContainerTrans;
    Handle<SpriteRenderer> tapAreaSprite;
    float nearSightFactor = 0.3f;
    Handle<GunController> gun;

    static void VisitFields(FieldVisitor& v, ShottingGameController& s);

    void LoadLayoutConstants() override;
    Coroutine LoadMapData(Song song) override;
    Coroutine LoadTapArea() override;
    void HandleTouch() override;
    void PlayTouchAnim(int, bool) override {}
    void StartLoopTouchAnim(int, bool) override {}
    void StopLoopTouchAnime(int, bool) override {}
    Coroutine GoToHomeCor() override;
    void ReportSongStarted() override;
    void ReportSongFailed() override;
    void ReportSongCompleted() override;

    void FireAtBoxes();
    void ReleaseHeldLongBoxes();
    bool IsBoxUnderSight(BoxBase& box) const;
    bool IsBoxNearSight(BoxBase& box) const;
    void UpdateEventHandler();
    // The near-sight margin a = factor x boxSpeed / "DBSPEED", within [0, 1]; a divisor that
    // is not a positive number gives the factor itself.
    float NearSightMargin() const;
    static float NearSightMargin(float factor, float boxSpeed, float divisor);

protected:
    void Start() override;

private:
    bool SightPosition(glm::vec3& out) const;
    void PlaceGun();
};

}  // namespace nf
