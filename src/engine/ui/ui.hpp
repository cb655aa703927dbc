#pragma once
// The UI toolkit: graphics (Image, RawImage, Text), CanvasGroup, masks, widgets (Button,
// Toggle, Slider, ScrollRect, InputField, Dropdown, Joystick), layout groups, the recycling
// list, pointer routing (EventSystem) and the canvas renderer.
//
// A canvas in a scene file:
//   {"name": "Canvas", "ui": true,
//    "components": [{"type": "Canvas", "sortingOrder": 0},
//                   {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920],
//                    "matchWidthOrHeight": 0}],
//    "children": [
//      {"name": "Background", "ui": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//       "components": [{"type": "Image", "sprite": "UI/bg", "color": "#202040"}]},
//      {"name": "Title", "ui": true, "transform": {"anchoredPosition": [0, 700], "sizeDelta": [800, 120]},
//       "components": [{"type": "Text", "text": "<color=#FFD000>Hi</color>", "fontSize": 64, "alignment": 4}]},
//      {"name": "Play", "ui": true, "transform": {"sizeDelta": [400, 160]},
//       "components": [{"type": "Image", "color": "#3060FF"},
//                      {"type": "Button", "onClick": [{"target": "Menu", "component": "MenuScreen",
//                                                      "method": "OnPlayClicked"}]}]}]}
#include "engine/render/layers.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/recycling_list.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

namespace render {
class DrawList;
}

struct Ui {
    // Safe areas, layout groups and size fitters, parents first (runs every frame before
    // pointer routing and before drawing; call it after changing layouts to read positions).
    static void UpdateLayout();
    // Appends the draw commands of every active screen-space canvas (the render contributor).
    static void Draw(render::DrawList& out);
    // Sorting layer of UI commands: kLayerBase + the canvas sorting order, above every world
    // layer (world renderers are clamped below render::kScreenOverlayLayer).
    static constexpr int kLayerBase = render::kScreenOverlayLayer;
};

// Registers the UI component types, their named operations, the pointer-routing frame hook
// and the render contributor (order 100). Safe to call again.
void RegisterUiComponents();

}  // namespace nf
