#pragma once
// The round's health gauge: a float health between 0 and MAX_HEALTH with a death event.
//
// Drawing is left to the user-interface layer: the bar keeps what it shows as plain fields
// (`fillAmount`: share of health lost, tweened over 0.5 s; `sliderValue`: share left;
// `myIconSprite` / `opIconSprite`: the icon sprite names; `healthText`) next to handles of
// the editor's objects (fill image, slider, icons, text, the two coloured halves). A binder
// copies the values onto its widgets each frame and fits each icon's height to its sprite.
//
// Subclasses (the two-player and character-test bars) override the virtual operations.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/engine.hpp"

namespace nf {

class MapData;

// An event without arguments; listeners may be added or removed while it is raised.
class HealthEvent {
public:
    using Id = uint64_t;
    Id AddListener(std::function<void()> fn);
    void RemoveListener(Id id);
    void RemoveAllListeners() { entries_.clear(); }
    void Invoke();
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Id id;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    Id next_ = 1;
};

class HealthBar : public MonoBehaviour {
public:
    float currentHealth = 30.0f;
    float MAX_HEALTH = 0.0f;   // set by Reset
    HealthEvent onDie;         // a decrease left health at or below 0

    // Editor objects (any may be absent).
    Handle<SceneObject> fillImage;
    Handle<SceneObject> iconSlider;
    Handle<SceneObject> myIcon;
    Handle<SceneObject> opIcon;
    Handle<SceneObject> txtHealth;
    Handle<SceneObject> myHealthImage;
    Handle<SceneObject> opHealthImage;

    // What the bar shows (read by the user-interface binder).
    float fillAmount = 0.0f;
    float sliderValue = 1.0f;
    std::string myIconSprite;
    std::string opIconSprite;
    std::string healthText;
    // Tints of the two halves; the round sets them from the figures' own bar colours.
    bool hasMyHealthColor = false;
    bool hasOpHealthColor = false;
    Color myHealthColor = Color::white();
    Color opHealthColor = Color::white();

    static constexpr float kTweenSeconds = 0.5f;

    // Full health from the stage (MAXHEL when it gives less than 1) times the health booster
    // factor; starts at half of it.
    void Reset(const MapData* stage);
    virtual void UpdateBar();
    virtual void Increase(int units);
    virtual void Decrease(float units, int minimum);
    virtual void Decrease(float units);
    void SetPlayerHealth(float value);
    void RefillFull();

    // The tween id of this bar's fill and slider tweens.
    std::string TweenId() const;

    static void VisitFields(FieldVisitor& v, HealthBar& self);

protected:
    void OnDestroy() override;

private:
    void ApplyDecrease(float units, float minimum);
};

}  // namespace nf
