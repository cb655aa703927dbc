#pragma once
// The fading loading overlay. So far only its state (shown, text): the screen itself, with
// its fade, belongs to the app shell's loading screens.
#include <string>

namespace nf {

class AlphaLoading {
public:
    // Shows the overlay: clears its text and fades its background in over the seconds.
    static void StartLoading(float seconds);
    // Fades the overlay out over the seconds and hides it.
    static void EndLoading(float seconds);
    static void ShowCustomLoadingText(const std::string& text);

    static bool isShown() { return shown_; }
    static const std::string& text() { return text_; }
    // The fade time of the last StartLoading / EndLoading.
    static float lastFadeSeconds() { return fade_; }
    static void ResetForTests() { shown_ = false; text_.clear(); fade_ = 0.0f; }

private:
    static inline bool shown_ = false;
    static inline float fade_ = 0.0f;
    static inline std::string text_;
};

}  // namespace nf
