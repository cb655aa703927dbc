/*
 * Draws the round from the game manager's state. The constructor builds the road and the ball, and
 * each Sync grows the pools of platform and plate meshes to the live platform count, then places,
 * shows or hides them. State flows one way, from the generator and the ball into the scene
 * objects. Both pools grow together, so one index addresses a platform mesh and its plate.
 */
#include "modes/pad_leaps/pad_leaps_view.hpp"

#include <string>

namespace nf::padleaps {

namespace {

std::shared_ptr<Material> MaterialOf(const Color& c) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", c);
    m->SetColor("_TintColor", c);
    return m;
}

}  // namespace

PadLeapsView::PadLeapsView(SceneObject* root)
    : platformMaterial(MaterialOf(Color(0.6f, 0.6f, 0.7f))),
      roadMaterial(MaterialOf(Color(0.15f, 0.15f, 0.2f))),
      backMaterial(MaterialOf(Color(0.25f, 0.25f, 0.3f))),
      root_(root) {
    road_ = MakeMesh("Road", MeshKind::Box, kRoadSize, roadMaterial)->gameObject();
    // With no shared material passed, the ball takes its colour from its own renderer.
    MeshRenderer* ball = MakeMesh("Ball", MeshKind::Sphere, glm::vec3(1.0f), nullptr);
    ball->colors["_Color"] = Color::white();
    ball_ = ball->gameObject();
}

MeshRenderer* PadLeapsView::MakeMesh(const char* name, MeshKind kind, glm::vec3 size,
                                     const std::shared_ptr<Material>& mat) {
    SceneObject* o = SceneObject::Create(name, root_);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = kind;
    mr->size = size;
    mr->depthSorted = true;
    if (mat) mr->sharedMaterial.Set(mat);
    return mr;
}

void PadLeapsView::Sync(const PadLeapsGameManager& m) {
    const auto& live = m.levelGenerator.Platforms();
    while (platforms_.size() < live.size()) {
        platforms_.push_back(MakeMesh("Platform", MeshKind::Box, kPlatformSize, platformMaterial)->gameObject());
        plates_.push_back(MakeMesh("BackPlate", MeshKind::Box, kBackPlateSize, backMaterial)->gameObject());
    }
    for (size_t i = 0; i < platforms_.size(); ++i) {
        SceneObject* p = platforms_[i].get();
        SceneObject* b = plates_[i].get();
        if (!p || !b) continue;
        // The bounds test has to come first, as the pools never shrink: with 8 slots and 5 live
        // platforms, slots 5 to 7 are hidden.
        const bool shown = i < live.size() && live[i]->active;
        p->SetActive(shown);
        b->SetActive(shown);
        if (!shown) continue;
        const Platform& pl = *live[i];
        p->transform()->SetLocalPosition({pl.x, pl.y, pl.z});
        b->transform()->SetLocalPosition({0.0f, LevelGenerator::kBackPlateY, pl.z});
    }
    const Player& ball = m.player;
    if (SceneObject* o = ball_.get()) {
        // Lifts the unit sphere by its radius plus the platform's raise, so a part at height 0 is
        // drawn centred at 0.8.
        o->transform()->SetLocalPosition(ball.PartWorld() + glm::vec3(0.0f, 0.5f + Player::kPlatformTopRaise, 0.0f));
        o->transform()->SetLocalScale(ball.partScale);
    }
    // The 400-long road is centred 150 ahead of the ball, reaching from 50 behind it to 350 in
    // front.
    if (SceneObject* r = road_.get())
        r->transform()->SetLocalPosition({0.0f, -0.35f, ball.position.z + kRoadAhead});
}

}  // namespace nf::padleaps
