#pragma once
// Cameras. Screen coordinates are pixels of the game area with the origin bottom-left; a
// screen point's z is the distance in world units in front of the camera. The camera looks
// along its transform's forward (+z); aspect is the screen's unless set.
//
// Camera::main is the first enabled, active camera tagged "MainCamera" in creation order.
#include <vector>

#include "engine/core/object.hpp"

namespace nf {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    static constexpr const char* TypeName = "Camera";
    bool orthographic = true;
    float orthographicSize = 5.0f;       // half the view height in world units
    float fieldOfView = 60.0f;           // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;

    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0.0f; }
    float pixelWidth() const;
    float pixelHeight() const;

    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    static void VisitFields(FieldVisitor& v, Camera& self);

protected:
    // Keep the list main() and allCameras() read (no scene walk per call).
    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectOverride_ = 0.0f;
};

}  // namespace nf
