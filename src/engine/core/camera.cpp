/*
 * Implements hex colours, the screen and input state, canvas scaling and camera projection. Screen
 * and input values sit in function-local statics that setters overwrite and static getters read.
 * Canvases and cameras enter a shared list in OnEnable and leave it in OnDisable, and lookups such
 * as the main camera search that list. Camera conversions between pixels and world go through
 * viewport coordinates, using the current screen size.
 */
#include "engine/core/camera.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/canvas.hpp"
#include "engine/core/enabled_list.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/screen.hpp"

namespace nf {

// ---------------------------------------------------------------- Color
bool Color::TryParseHex(std::string_view t, Color& out) {
    // The leading # is optional. Six digits leave alpha at 255, eight set it; "#FF8000" gives the
    // bytes 255, 128, 0, 255. The output colour is written only after every digit has parsed, so a
    // failure leaves the caller's value untouched.
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return false;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < t.size() / 2; ++i) {
        int b = 0;
        for (int k = 0; k < 2; ++k) {
            char c = t[i * 2 + k];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            b = b * 16 + d;
        }
        v[i] = static_cast<uint8_t>(b);
    }
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}

std::string Color::ToHex() const {
    // Clamping keeps each channel to two hex digits, so the longest text, nine characters plus the
    // terminator, exactly fills the buffer. 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    char buf[10];
    // Alpha is left out when it rounds to 255, which matches the default TryParseHex uses for six
    // digits.
    if (byte(a) == 255) std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    else std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

// ---------------------------------------------------------------- Screen
namespace {
struct ScreenState {
    int w = 1080, h = 1920;
    float dpi = 160.0f;
    Rect safe{0, 0, 1080, 1920};
};
ScreenState& screen() {
    static ScreenState s;
    return s;
}
}  // namespace
int Screen::width() { return screen().w; }
int Screen::height() { return screen().h; }
float Screen::dpi() { return screen().dpi; }
Rect Screen::safeArea() { return screen().safe; }
void Screen::SetSize(int w, int h) {
    screen().w = w;
    screen().h = h;
    // Resizing resets the safe area to the full screen, so a custom one must be set after the
    // size, not before.
    screen().safe = Rect{0, 0, float(w), float(h)};
}
void Screen::SetSafeArea(const Rect& r) { screen().safe = r; }
void Screen::SetDpi(float d) { screen().dpi = d; }

// ---------------------------------------------------------------- Input
namespace {
InputSnapshot& snap() {
    static InputSnapshot s;
    return s;
}
bool has(const std::vector<std::string>& v, std::string_view k) {
    for (auto& s : v)
        if (s == k) return true;
    return false;
}
}  // namespace
int Input::touchCount() { return static_cast<int>(snap().touches.size()); }
Touch Input::GetTouch(int i) {
    // An index out of range yields a default Touch instead of reading past the list.
    if (i < 0 || i >= touchCount()) return Touch{};
    return snap().touches[static_cast<size_t>(i)];
}
glm::vec2 Input::mousePosition() { return snap().mousePosition; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && snap().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && snap().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && snap().mouseUp[b]; }
bool Input::GetKeyDown(std::string_view k) { return has(snap().keysDown, k); }
// A key listed only as pressed in this snapshot also counts as held, so a caller testing GetKey
// doesn't miss the first frame of a press.
bool Input::GetKey(std::string_view k) { return has(snap().keysHeld, k) || has(snap().keysDown, k); }
bool Input::GetKeyUp(std::string_view k) { return has(snap().keysUp, k); }
bool Input::anyKeyDown() {
    return !snap().keysDown.empty() || snap().mouseDown[0] || snap().mouseDown[1] || snap().mouseDown[2];
}
const std::string& Input::inputString() { return snap().textInput; }
const InputSnapshot& Input::snapshot() { return snap(); }
// Replaces the whole snapshot at once; references returned earlier by inputString or snapshot then
// show the new contents.
void Input::SetSnapshot(InputSnapshot s) { snap() = std::move(s); }

// ---------------------------------------------------------------- Canvas
namespace {
EnabledList<Canvas>& EnabledCanvasList() {
    static EnabledList<Canvas> list;
    return list;
}
// The list is a static that outlives any one scene, so the registered reset empties it rather than
// leaving old entries behind.
NF_REGISTER_RESET("core.enabled_canvases", [] { EnabledCanvasList().Clear(); });
}  // namespace

void Canvas::OnEnable() { EnabledCanvasList().Add(this); }
void Canvas::OnDisable() { EnabledCanvasList().Remove(this); }
std::vector<Canvas*> Canvas::enabledCanvases() { return EnabledCanvasList().InHierarchyOrder(); }

bool Canvas::isRootCanvas() const {
    SceneObject* o = gameObject();
    // The walk starts at the parent, so the canvas's own object doesn't count. A canvas with no
    // object or no parent is a root.
    for (SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    // Keeps overwriting the result while climbing, so the topmost ancestor canvas wins, not the
    // nearest. Without one, the canvas itself is returned.
    for (SceneObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // The scaler is taken from the root canvas, so a scaler on a nested canvas has no effect here.
    // A missing or disabled one means a factor of 1.
    CanvasScaler* s = root->GetComponent<CanvasScaler>();
    if (!s || !s->enabled()) return 1.0f;
    return s->ScaleFactorFor({float(Screen::width()), float(Screen::height())});
}

void Canvas::VisitFields(FieldVisitor& v, Canvas& self) {
    v.field("renderMode", self.renderMode);
    v.field("sortingOrder", self.sortingOrder);
    v.field("overrideSorting", self.overrideSorting);
}

float CanvasScaler::ScaleFactorFor(glm::vec2 s) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
    // Guards the divisions and logarithms below, which need positive sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
    float lw = std::log2(s.x / referenceResolution.x);
    float lh = std::log2(s.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends the width and height ratios in log space, with 0 following width and 1 following
    // height. At 0.5, ratios of 2 and 0.5 have logs 1 and -1 and cancel to a factor of 1, where a
    // plain average would give 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::VisitFields(FieldVisitor& v, CanvasScaler& self) {
    v.field("uiScaleMode", self.uiScaleMode);
    v.field("constantScaleFactor", self.constantScaleFactor);
    v.field("referenceResolution", self.referenceResolution);
    v.field("matchWidthOrHeight", self.matchWidthOrHeight);
}

// ---------------------------------------------------------------- Camera
namespace {
EnabledList<Camera>& EnabledCameras() {
    static EnabledList<Camera> list;
    return list;
}
NF_REGISTER_RESET("core.enabled_cameras", [] { EnabledCameras().Clear(); });
}  // namespace

void Camera::OnEnable() { EnabledCameras().Add(this); }
void Camera::OnDisable() { EnabledCameras().Remove(this); }

std::vector<Camera*> Camera::allCameras() { return EnabledCameras().InHierarchyOrder(); }

Camera* Camera::main() {
    // Usually one camera is tagged: it is the answer without ordering the list.
    Camera* only = nullptr;
    int tagged = 0;
    EnabledCameras().ForEach([&](Camera* c) {
        if (!c->CompareTag("MainCamera")) return;
        only = c;
        ++tagged;
    });
    // With no tagged camera this returns null. Only when several share the tag is the hierarchy
    // order built, and the first one in it wins.
    if (tagged <= 1) return only;
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::pixelWidth() const { return float(Screen::width()); }
float Camera::pixelHeight() const { return float(Screen::height()); }

float Camera::aspect() const {
    // A positive override replaces the screen's ratio; zero or less means none is set. A screen
    // height of 0 falls back to 1, avoiding a division by zero.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.0f;
}

// Viewport: (0,0) bottom-left, (1,1) top-right; z = distance along forward.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    Transform* t = transform();
    // Maps [0, 1] to [-1, 1], so the viewport centre becomes 0 and adds no sideways offset.
    glm::vec2 ndc = glm::vec2(vp.x, vp.y) * 2.0f - 1.0f;
    // Half the visible height at that depth: fixed when orthographic, growing with z in
    // perspective. A 60 degree field of view at z = 10 gives 10 × tan 30°, about 5.77. In
    // perspective, z = 0 therefore collapses every viewport point onto the camera's position.
    float halfH = orthographic ? orthographicSize : vp.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfW = halfH * aspect();
    return t->position() + t->right() * (ndc.x * halfW) + t->up() * (ndc.y * halfH) + t->forward() * vp.z;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& w) const {
    Transform* t = transform();
    // For a unit quaternion the conjugate is the inverse rotation, so this turns the world offset
    // into camera axes. The transform's scale plays no part.
    glm::vec3 local = glm::conjugate(t->rotation()) * (w - t->position());
    float z = local.z;
    // The absolute depth keeps the half extents from turning negative behind the camera; callers
    // tell such points by the negative z in the result.
    float halfH = orthographic ? orthographicSize : std::abs(z) * std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfW = halfH * aspect();
    // A zero extent, as at depth 0 in perspective, yields the viewport centre instead of a
    // division by zero.
    glm::vec2 ndc(halfW != 0 ? local.x / halfW : 0.0f, halfH != 0 ? local.y / halfH : 0.0f);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    return ViewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
    glm::vec3 v = WorldToViewportPoint(w);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    Transform* t = transform();
    // Orthographic rays are parallel: the origin shifts across the near plane and the direction is
    // always forward.
    if (orthographic) {
        glm::vec3 o = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
        return {o, t->forward()};
    }
    // Any positive depth would give the same perspective direction, so 1 is used. The origin then
    // lies nearClipPlane units along the ray itself, not at that depth along forward.
    glm::vec3 far = ViewportToWorldPoint({vp.x, vp.y, 1.0f});
    glm::vec3 dir = glm::normalize(far - t->position());
    return {t->position() + dir * nearClipPlane, dir};
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
    return ViewportPointToRay({s.x / pixelWidth(), s.y / pixelHeight()});
}

// The aspect override isn't visited here, so it isn't among the fields a visitor sees.
void Camera::VisitFields(FieldVisitor& v, Camera& self) {
    v.field("orthographic", self.orthographic);
    v.field("orthographicSize", self.orthographicSize);
    v.field("fieldOfView", self.fieldOfView);
    v.field("nearClipPlane", self.nearClipPlane);
    v.field("farClipPlane", self.farClipPlane);
    v.field("depth", self.depth);
    v.field("backgroundColor", self.backgroundColor);
    v.field("clearFlags", self.clearFlags);
    v.field("cullingMask", self.cullingMask);
}

}  // namespace nf
