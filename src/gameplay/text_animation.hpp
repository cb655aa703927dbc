#pragma once
// A typewriter text: Play shows the object and reveals the text a character at a time
// (rich-text tags go in whole and take no time), then hides the object when asked to. The
// stage's lyrics and the screens' texts use it; `lastText` keeps the text asked for last and
// `playCount` counts the plays.
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class Text;

class TextAnimation : public MonoBehaviour {
public:
    static constexpr float kSecondsPerChar = 0.05f;
    Handle<Text> textUI;
    bool isPlayAnimation = true;
    bool autoHideWhenFinish = true;
    std::string lastText;
    int playCount = 0;

    static void VisitFields(FieldVisitor& v, TextAnimation& self);

    void Play(const std::string& text);

    // The text's length in 16-bit units (tags included, as the reveal counts them).
    static int Utf16Length(const std::string& text);
    // The first `visible` characters of the text, rich-text tags kept whole.
    static std::string RevealPrefix(const std::string& text, int visible);
};

}  // namespace nf
