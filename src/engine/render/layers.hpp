#pragma once
// Draw-list layers shared by the contributors (the list sorts by layer, then order):
// - world renderers (sprites, meshes, particles, world text) use their sorting layer, clamped
//   to [kWorldLayerMin, kWorldLayerMax], and their sorting order;
// - screen-overlay UI canvases draw above every world layer: kScreenOverlayLayer (+ the
//   canvas's sorting order, clamped to kScreenOverlayLayer..kTopOverlayLayer - 1);
// - overlays above the whole game (adverts, debug): kTopOverlayLayer and up.
namespace nf::render {

inline constexpr int kWorldLayerMin = -(1 << 20);
inline constexpr int kWorldLayerMax = (1 << 20) - 1;
inline constexpr int kScreenOverlayLayer = 1 << 21;
inline constexpr int kTopOverlayLayer = 1 << 22;

}  // namespace nf::render
