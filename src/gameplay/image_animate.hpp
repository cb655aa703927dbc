#pragma once
// A frame animation over a sprite list, shown on the object's image or sprite renderer: the
// tap areas' lane animations, the settings panel's check boxes and other widgets use it.
//
//   anim->isLoop = false;
//   anim->Play();   // a frame every timeChange seconds, from the first
//
// `playCount` counts the plays (for the drawing glue and the tests).
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace nf {

class Image;
class SpriteRenderer;

class ImageAnimate : public MonoBehaviour {
public:
    std::vector<std::string> spriteList;   // sprite paths
    float timeChange = 0.1f;
    bool isLoop = true;
    bool autoPlay = true;
    Handle<Image> image;
    Handle<SpriteRenderer> spriteRenderer;
    float frameTimer = 0.0f;
    int frameIndex = 0;
    bool isPlaying = false;
    int playCount = 0;
    // The sprite shown last (for queries; the widget shows it).
    std::string shownSprite;

    static void VisitFields(FieldVisitor& v, ImageAnimate& self);

    void Play();
    // Stops on the last frame.
    void Stop();
    void UpdateSprite(int index);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace nf
