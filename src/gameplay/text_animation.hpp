#pragma once
// A text shown on the stage by a lyric: Play writes the text on its label (when it has one)
// and keeps it in `lastText`; `playCount` counts the plays.
#include <string>

#include "engine/core/engine.hpp"

namespace nf {

class Text;

class TextAnimation : public MonoBehaviour {
public:
    Handle<Text> label;
    std::string lastText;
    int playCount = 0;

    void Play(const std::string& text);

    static void VisitFields(FieldVisitor& v, TextAnimation& self);
};

}  // namespace nf
