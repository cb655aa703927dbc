/*
 * Steps through a list of sprite names on a timer and passes the current one to the object's
 * image, its sprite renderer or both. Play only rewinds the state; the first sprite appears once
 * Update has counted more than timeChange seconds.
 */
#include "gameplay/image_animate.hpp"

#include "engine/core/fields.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"

namespace nf {

void ImageAnimate::VisitFields(FieldVisitor& v, ImageAnimate& self) {
    v.field("spriteList", self.spriteList);
    v.field("timeChange", self.timeChange);
    v.field("isLoop", self.isLoop);
    v.field("autoPlay", self.autoPlay);
    v.field("frameIndex", self.frameIndex);
    v.field("isPlaying", self.isPlaying);
    v.field("shownSprite", self.shownSprite);
}

void ImageAnimate::Start() {
    if (!image) image = gameObject()->GetComponent<Image>();
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
    if (autoPlay) Play();
}

void ImageAnimate::Play() {
    frameTimer = 0.0f;
    frameIndex = 0;
    isPlaying = true;
    ++playCount;
}

void ImageAnimate::Stop() {
    isPlaying = false;
    frameIndex = spriteList.empty() ? 0 : static_cast<int>(spriteList.size()) - 1;
    UpdateSprite(frameIndex);
}

// The double modulo wraps an index on either side of the list: with 4 sprites, 5 gives 1 and -1
// gives 3. Looping relies on it, because Update keeps counting frameIndex past the end.
void ImageAnimate::UpdateSprite(int index) {
    if (spriteList.empty()) return;
    const int n = static_cast<int>(spriteList.size());
    shownSprite = spriteList[static_cast<size_t>(((index % n) + n) % n)];
    if (image) image->SetSpriteByName(shownSprite);
    if (spriteRenderer) spriteRenderer->SetSpriteByName(shownSprite);
}

void ImageAnimate::Update() {
    const int n = static_cast<int>(spriteList.size());
    if (n == 0 || (!image && !spriteRenderer) || timeChange <= 0.0f || !isPlaying) return;
    if (!isLoop && frameIndex > n) return;
    frameTimer += Time::deltaTime;
    if (frameTimer <= timeChange) return;
    // The surplus carries over, so 0.13 s against a 0.1 s step leaves 0.03 s. One Update still
    // advances by a single sprite at most.
    frameTimer -= timeChange;
    UpdateSprite(frameIndex);
    ++frameIndex;
    if (frameIndex >= n && !isLoop) isPlaying = false;
}

}  // namespace nf
