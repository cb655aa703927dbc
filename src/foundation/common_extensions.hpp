#pragma once
// Small helpers the screens and services share: JSON text of records, ordinals,
// comparisons by a compare mode, date text, enum descriptions, the sprite-aspect fit and
// an in-place shuffle.
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "foundation/json_text.hpp"
#include "foundation/random_source.hpp"

namespace nf {

class Transform;
class Button;
class Image;

enum class CompareMode { EQUALS = 0, LESS_THAN = 1, MORE_THAN = 2 };

// Carried by every record sent to the backend or cached as JSON text. ToJson lists the
// record's fields under their own names, in declaration order.
class IJsonRecord {
public:
    virtual ~IJsonRecord() = default;
    virtual OrderedJsonNode ToJson() const = 0;
};

// One entry of an enum's description table (see GetEnumDescription).
template <class E>
struct EnumDescription {
    E value;
    const char* description;
};

class CommonExtensions {
public:
    // Compact JSON text of the record.
    static std::string ToJsonText(const IJsonRecord& record);

    // n followed by "st", "nd", "rd" (for 1, 2, 3) or "th". For n <= 0 logs
    // "number {n} is invalid order" and returns none.
    static std::optional<std::string> ToOrdinal(int n);

    static bool CompareByOperator(CompareMode mode, int a, int b);
    static bool CompareByOperator(CompareMode mode, float a, float b);
    // "<", ">" or "="; wrapped as "<color=" + colour + ">" + sign + "</color>" when a colour is given.
    static std::string FormatCompareOperator(CompareMode mode, std::string_view colour);

    // --- scene helpers (null arguments are ignored) ---------------------------------------
    // Re-parents child under parent keeping its world position, then sets its local scale to 1.
    static void SetParentUnitScale(Transform* child, Transform* parent);
    // Destroys every direct child of obj (the children present when the call starts).
    static void DestroyChildren(SceneObject* obj);
    // Destroys the object of every T found on obj and its descendants that are active in
    // the scene; obj itself goes too when it carries a T.
    template <class T>
    static void DestroyChildren(SceneObject* obj) {
        if (!obj) return;
        std::vector<Handle<SceneObject>> owners;
        for (T* c : obj->GetComponentsInChildren<T>(false)) owners.emplace_back(c->gameObject());
        for (const auto& h : owners)
            if (h) Destroy(h);
    }
    // Switches every scene-bound click call off (they stay, silenced), then removes every
    // listener added at run time.
    static void ClearClickListeners(Button* button);

    // "MM/dd/yyyy HH:mm".
    static std::string ToDateTimeText(const std::tm& dateTime);

    // The description of value in its enum's table; "" when the value is not listed.
    // An enum takes part by declaring, next to it, a function found by lookup:
    //   std::span<const EnumDescription<MyEnum>> EnumDescriptions(MyEnum);
    template <class E>
    static std::string GetEnumDescription(E value) {
        for (const auto& entry : EnumDescriptions(value))
            if (entry.value == value) return entry.description ? entry.description : "";
        return "";
    }
};

class UiExtensions {
public:
    // The height an image of the given width gets to match its sprite's aspect
    // (width * spriteHeight / spriteWidth); none when the sprite has no usable size.
    static std::optional<float> FitHeightToSpriteAspect(float imageWidth, float spriteWidth, float spriteHeight);
    // Keeps the image's rect width and sets its height to match the sprite's aspect; an
    // image without a sprite (or with a sprite of no size) is left as it is.
    static void FitHeightToSpriteAspect(Image* image);
};

class ListRandomizer {
public:
    // Fisher-Yates from the end: while n > 1, k = random in [0, n), n -= 1, swap(k, n).
    // Without a source the shared, clock-seeded one is used.
    template <class T>
    static void Shuffle(std::vector<T>& list, const RandomRange& random = {}) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = random ? random(0, n) : SharedRandomRange(0, n);
            if (k < 0 || k >= n) k = 0;
            n -= 1;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};

}  // namespace nf
