/*
 * Reveals a label's text by tweening a number from 0 to the text's length and showing the prefix
 * that number allows. Play starts the tween, RevealPrefix cuts the text at each step, and the
 * completion callback writes the full text.
 */
#include "gameplay/text_animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "engine/ui/graphic.hpp"

namespace nf {
namespace {

// Reads a sequence's length from its lead byte: 0xC3 shifted right by 5 is 6, so 2 bytes. An
// invalid lead counts as 1, which keeps the scanning loops moving.
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

void TextAnimation::VisitFields(FieldVisitor& v, TextAnimation& self) {
    v.field("textUI", self.textUI);
    v.field("isPlayAnimation", self.isPlayAnimation);
    v.field("autoHideWhenFinish", self.autoHideWhenFinish);
}

int TextAnimation::Utf16Length(const std::string& text) {
    int units = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = Utf8Length(static_cast<unsigned char>(text[i]));
        units += n == 4 ? 2 : 1;
        i += static_cast<size_t>(n);
    }
    return units;
}

std::string TextAnimation::RevealPrefix(const std::string& text, int visible) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {   // a tag goes in whole and takes no time
                out.append(text, i, close - i + 1);
                i = close + 1;
                continue;
            }
        }
        // Tags are handled before this check, so closing tags follow the last character:
        // "<b>Hi</b>" gives "<b>H" for 1 and the whole text for 2.
        if (shown >= visible) break;
        // The cap keeps a sequence cut off at the end of the text within bounds.
        const size_t n = std::min(static_cast<size_t>(Utf8Length(static_cast<unsigned char>(text[i]))), text.size() - i);
        out.append(text, i, n);
        i += n;
        ++shown;
    }
    return out;
}

void TextAnimation::Play(const std::string& text) {
    lastText = text;
    ++playCount;
    gameObject()->SetActive(true);
    if (!textUI) return;
    // Without animation the text appears at once and autoHideWhenFinish has no effect.
    if (!isPlayAnimation) {
        textUI->SetText(text);
        return;
    }
    textUI->SetText("");
    // The new tween is given this same target, so a later Play can stop a reveal still running
    // before it writes over the new text.
    tw::Kill(textUI.get());
    // Five plain letters give 5 units and a reveal of 0.25 s.
    const int length = Utf16Length(text);
    Handle<TextAnimation> self(this);
    Handle<Text> label = textUI;
    tw::Float(0.0f, static_cast<float>(length), kSecondsPerChar * static_cast<float>(length),
              [label, text](float v) {
                  if (label) label->SetText(RevealPrefix(text, static_cast<int>(std::floor(v))));
              })
        .SetTarget(textUI.get())
        .OnComplete([self, label, text] {
            if (label) label->SetText(text);
            if (self && self->autoHideWhenFinish) self->gameObject()->SetActive(false);
        });
}

}  // namespace nf
