#pragma once
// A lane animation of a tap area: a sprite-sequence player. Play starts the sequence from its
// first frame (once, or over and over while `isLoop`), Stop ends it. Headless by design: the
// frame shown is `currentFrame` (and, when the object has a sprite renderer and `frames` names
// sprites, that sprite); `playCount` counts the plays for the drawing glue and the tests.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

class ImageAnimate : public MonoBehaviour {
public:
    std::vector<std::string> frames;  // sprite names, in order; may be empty
    float frameTime = 1.0f / 24.0f;   // seconds per frame
    bool isLoop = false;

    bool isPlaying = false;
    int currentFrame = 0;
    int playCount = 0;

    void Play();
    void Stop();

    static void VisitFields(FieldVisitor& v, ImageAnimate& self);

protected:
    void Update() override;

private:
    void ShowFrame();
    float elapsed_ = 0.0f;
};

}  // namespace nf
