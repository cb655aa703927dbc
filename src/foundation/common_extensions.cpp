/*
 * Holds small stateless helpers for text, comparisons and the scene. The scene helpers return at
 * once on a null object, so callers need not test first. Where a call changes a list or a value
 * that a later step relies on, the order inside the helper matters, as in re-parenting and in
 * destroying children. The sprite fit is split in two: one overload does the arithmetic, the other
 * reads the image and applies the result.
 */
#include "foundation/common_extensions.hpp"

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

std::string CommonExtensions::ToJsonText(const IJsonRecord& record) { return DumpJsonText(record.ToJson()); }

std::optional<std::string> CommonExtensions::ToOrdinal(int n) {
    if (n <= 0) {
        Debug::LogError("number " + std::to_string(n) + " is invalid order");
        return std::nullopt;
    }
    static const char* const suffixes[] = {"st", "nd", "rd"};
    // The guard above keeps n - 1 at 0 or more: n = 2 picks suffixes[1], "2nd", while 4 and up
    // never index the table.
    return std::to_string(n) + (n <= 3 ? suffixes[n - 1] : "th");
}

bool CommonExtensions::CompareByOperator(CompareMode mode, int a, int b) {
    switch (mode) {
        case CompareMode::MORE_THAN: return a > b;
        case CompareMode::LESS_THAN: return a < b;
        // EQUALS lands here, and so does a mode value outside the enum.
        default: return a == b;
    }
}

bool CommonExtensions::CompareByOperator(CompareMode mode, float a, float b) {
    switch (mode) {
        case CompareMode::MORE_THAN: return a > b;
        case CompareMode::LESS_THAN: return a < b;
        default: return a == b;
    }
}

std::string CommonExtensions::FormatCompareOperator(CompareMode mode, std::string_view colour) {
    std::string sign = mode == CompareMode::LESS_THAN ? "<" : mode == CompareMode::MORE_THAN ? ">" : "=";
    if (colour.empty()) return sign;
    return "<color=" + std::string(colour) + ">" + sign + "</color>";
}

std::string CommonExtensions::ToDateTimeText(const std::tm& t) {
    char buf[64];
    // std::tm counts months from 0 and years from 1900, so tm_mon 0 and tm_year 124 print as 01
    // and 2024.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min);
    return buf;
}

void CommonExtensions::SetParentUnitScale(Transform* child, Transform* parent) {
    if (!child) return;
    child->SetParent(parent, true);
    // Must follow SetParent: keeping the world pose recomputes the local scale, which would
    // overwrite a 1 set earlier.
    child->SetLocalScale(glm::vec3(1.0f));
}

void CommonExtensions::DestroyChildren(SceneObject* obj) {
    if (!obj) return;
    // A destroyed child leaves the child list at once: take the list first.
    std::vector<Handle<SceneObject>> children;
    for (int i = 0; i < obj->childCount(); ++i) children.emplace_back(obj->GetChild(i));
    // A handle can have gone empty by its turn, hence the test before each Destroy.
    for (const auto& h : children)
        if (h) Destroy(h);
}

void CommonExtensions::ClearClickListeners(Button* button) {
    if (!button) return;
    for (int i = 0; i < button->onClick.persistentCount(); ++i) button->onClick.SetPersistentListenerState(i, false);
    button->onClick.RemoveAllListeners();
}

void UiExtensions::FitHeightToSpriteAspect(Image* image) {
    if (!image) return;
    std::optional<render::Sprite> sprite = image->sprite();
    RectTransform* rt = image->rectTransform();
    if (!sprite || !rt) return;
    const float width = rt->rect().width;
    if (auto height = FitHeightToSpriteAspect(width, sprite->rect.w, sprite->rect.h))
        rt->SetSizeWithCurrentAnchors(1, *height);
}

std::optional<float> UiExtensions::FitHeightToSpriteAspect(float imageWidth, float spriteWidth, float spriteHeight) {
    // Negated comparisons turn away NaN as well as zero and negative sizes, which also keeps the
    // division valid. A width of 200 with a 400 x 100 sprite gives 200 * 100 / 400 = 50.
    if (!(spriteWidth > 0.0f) || !(spriteHeight > 0.0f)) return std::nullopt;
    return imageWidth * spriteHeight / spriteWidth;
}

}  // namespace nf
