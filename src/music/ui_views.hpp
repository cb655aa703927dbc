#pragma once
// The least the music screens need of UI widgets, until the UI toolkit's Text, Image and
// Slider components are in: a component that shows a text, and one that shows a 0..1
// value. The UI widgets implement these (or a small adapter component does).
#include <string>

namespace nf {

class ITextView {
public:
    virtual ~ITextView() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual const std::string& GetText() const = 0;
};

class ISliderView {
public:
    virtual ~ISliderView() = default;
    virtual void SetValue(float value) = 0;
    virtual float GetValue() const = 0;
};

}  // namespace nf
