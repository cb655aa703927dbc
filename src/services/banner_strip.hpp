#pragma once
// The player's build draws the stand-in network's bottom banner as a plain strip across the
// bottom of the screen, at the banner's own height-to-width ratio (BannerArea), while the
// network reports it visible. Kept across scenes, drawn above the game's UI and below a
// full-screen advert.
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace nf {

class Image;

class BannerStrip : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "BannerStrip";
    static constexpr int kSortingOrder = 29000;        // below the placeholder advert (30000)
    static constexpr float kReferenceWidth = 1080.0f;   // canvas units across the screen

    // Builds the kept strip object; `visible` answers whether the banner shows now.
    static BannerStrip* Create(std::function<bool()> visible);

    static void VisitFields(FieldVisitor&, BannerStrip&) {}

protected:
    void LateUpdate() override;

private:
    std::function<bool()> visible_;
    Handle<Image> strip_;
};

}  // namespace nf
