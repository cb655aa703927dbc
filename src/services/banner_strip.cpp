/*
 * Draws the bottom banner as a grey bar on its own canvas, which Create builds once and LateUpdate
 * then shows, hides and resizes from the visible callback and the shared BannerArea ratio.
 */
#include "services/banner_strip.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/ui.hpp"
#include "services/ads_manager.hpp"

namespace nf {

BannerStrip* BannerStrip::Create(std::function<bool()> visible) {
    ComponentRegistry::Register<BannerStrip>(TypeName);
    SceneObject* root = SceneObject::CreateUI("BannerStrip");
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kReferenceWidth, 1920.0f};
    // Matching the width alone keeps the canvas 1080 units wide on every screen, which the height
    // sum in LateUpdate relies on.
    scaler->matchWidthOrHeight = 0.0f;
    SceneObject* bar = SceneObject::CreateUI("Strip", root);
    RectTransform* rt = bar->rectTransform();
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 0.0f};
    rt->pivot = {0.5f, 0.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    Image* image = bar->AddComponent<Image>();
    image->color = Color{0.93f, 0.93f, 0.93f, 1.0f};
    image->raycastTarget = false;
    bar->SetActive(false);
    // The component sits on the root, not on the bar, so LateUpdate keeps running while the bar is
    // inactive.
    auto* strip = root->AddComponent<BannerStrip>();
    strip->visible_ = std::move(visible);
    strip->strip_ = image;
    DontDestroyOnLoad(root);
    return strip;
}

void BannerStrip::LateUpdate() {
    Image* image = strip_.get();
    if (!image) return;
    const bool show = visible_ && visible_() && BannerArea::heightDevideWidth > 0.0f;
    // A ratio of 0.15 gives 0.15 * 1080 = 162 units.
    if (show) image->rectTransform()->sizeDelta = {0.0f, BannerArea::heightDevideWidth * kReferenceWidth};
    if (image->gameObject()->activeSelf() != show) image->gameObject()->SetActive(show);
}

}  // namespace nf
