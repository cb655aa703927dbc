#include "gameplay/image_animate.hpp"

#include "engine/gfx/sprite_renderer.hpp"

namespace nf {

void ImageAnimate::VisitFields(FieldVisitor& v, ImageAnimate& self) {
    v.field("frames", self.frames);
    v.field("frameTime", self.frameTime);
    v.field("isLoop", self.isLoop);
}

void ImageAnimate::Play() {
    isPlaying = true;
    currentFrame = 0;
    elapsed_ = 0.0f;
    ++playCount;
    ShowFrame();
}

void ImageAnimate::Stop() {
    isPlaying = false;
    currentFrame = 0;
    ShowFrame();
}

void ImageAnimate::Update() {
    if (!isPlaying || frames.empty() || !(frameTime > 0.0f)) return;
    elapsed_ += Time::deltaTime;
    while (elapsed_ >= frameTime && isPlaying) {
        elapsed_ -= frameTime;
        if (currentFrame + 1 < static_cast<int>(frames.size())) ++currentFrame;
        else if (isLoop) currentFrame = 0;
        else isPlaying = false;
    }
    ShowFrame();
}

void ImageAnimate::ShowFrame() {
    if (frames.empty()) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetSpriteByName(frames[static_cast<size_t>(currentFrame)]);
}

}  // namespace nf
