#pragma once
// The game area as the backend reports it (headless: settable by tests). Pixels, origin
// bottom-left. The safe area defaults to the full screen.
#include "engine/core/transform.hpp"

namespace nf {

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static void SetSize(int width, int height);   // also resets the safe area to full screen
    static void SetSafeArea(const Rect& r);
    static void SetDpi(float dpi);
};

}  // namespace nf
