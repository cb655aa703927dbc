#include "gameplay/text_animation.hpp"

#include "engine/ui/graphic.hpp"

namespace nf {

void TextAnimation::VisitFields(FieldVisitor& v, TextAnimation& self) { v.field("label", self.label); }

void TextAnimation::Play(const std::string& text) {
    lastText = text;
    ++playCount;
    if (Text* t = label.get()) t->text = text;
}

}  // namespace nf
