#pragma once
// The world half of the frame's draw list: a RenderSystem contributor (order 0) that walks
// the loaded scenes (and the DontDestroyOnLoad objects) depth first in hierarchy order,
// takes every active and enabled IWorldRenderable (SpriteRenderer, MeshRenderer,
// ParticleSystem, WorldText) on objects the main camera's culling mask lets through, and
// adds their screen-space commands. Sprite masks are gathered first. Nothing is drawn
// without a main camera. Equal sorting keys keep hierarchy order.
//
//   nf::RegisterGfxComponents();                 // once: component types, loaders, contributor
//   nf::render::DrawList list;
//   nf::render::RenderSystem::Build(list);       // world (0), then UI (100), overlays (200)
//   backend.BeginFrame(nf::WorldClearColor());
//   backend.Draw(list);
#include "engine/core/color.hpp"
#include "engine/render/draw_list.hpp"

namespace nf {

// Registers SpriteRenderer, SpriteMask, WorldText, ParticleSystem, MeshRenderer and the
// showcase components, the sprite, sheet and material loaders, and the world contributor.
// Safe to call again.
void RegisterGfxComponents();

// What the contributor does, for callers that want the world commands alone.
void BuildWorldDrawList(render::DrawList& list);

// The main camera's background colour (solid black without a camera).
render::Color WorldClearColor();

// How many renderers the last BuildWorldDrawList call drew (tests, benchmarks).
int LastWorldRendererCount();

}  // namespace nf
