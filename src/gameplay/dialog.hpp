#pragma once
// The story dialogue box: reads a text asset of speech lines (dialog_text.hpp), shows the
// speaker's portrait, types each line letter by letter with a repeating voice blip, and goes
// on to the next line on a tap (or by itself one second after a line with `autoRun`).
//
//   dialog->Load("maps/first-lightDialogue", [] { /* the round goes on */ });
//
// `onClosed` runs exactly once per `Load`: on the tap after the last line, when the box is
// hidden, or when it is destroyed. Our choice: a tap while the last line still types only
// completes that line; the box closes on the next tap.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"
#include "gameplay/dialog_text.hpp"

namespace nf {

class Text;

class Dialog : public MonoBehaviour {
public:
    // The voice blip when a side has no sound of its own.
    static constexpr const char* kDefaultVoice = "Audio/pixelText";
    static constexpr const char* kClickSound = "clickText";
    static constexpr float kAutoRunDelay = 1.0f;
    static constexpr const char* kNextLineKey = "return";

    Handle<SceneObject> opPlayer;
    Handle<SceneObject> myPlayer;
    bool isUseCustomCharacter = false;
    std::vector<Handle<SceneObject>> listCustomPlayer;
    Handle<Text> dialogText;
    std::string dialogTextId;     // overrides the path given to Load: "maps/" + id
    std::string dialogTextAsset;  // fallback text when the asset cannot be loaded
    bool isRandomText = false;
    AudioClipPtr opPlayerSound;
    AudioClipPtr myPlayerSound;
    bool autoRun = false;

    std::vector<std::string> lines;
    int lineIndex = -1;
    std::function<void()> onClosed;

    void Load(const std::string& path, std::function<void()> closing);
    void Load() { Load(dialogTextId, nullptr); }
    void Skip();
    void OnSkip();   // the skip button and a tap released on the box
    void Close();

    bool IsTyping() const { return typing_; }
    const std::string& shownText() const { return shown_; }
    const dialog_text::SpeechLine& currentLine() const { return line_; }

    // Where the voice blips go (the audio manager unless a test replaces it); the click goes
    // through ScreenSound.
    using VoicePlayer = std::function<void(const AudioClipPtr& clip)>;
    static VoicePlayer& Voice();

    static void VisitFields(FieldVisitor& v, Dialog& d);

protected:
    void Update() override;
    void OnDisable() override { Close(); }
    void OnDestroy() override { Close(); }

private:
    void ShowLine(const std::string& raw);
    void ShowPortraits();
    void FinishTyping();
    void Reveal(size_t codePoints);
    Coroutine AutoRunAfterDelay();

    dialog_text::SpeechLine line_;
    std::string shown_;
    bool typing_ = false;
    float typeElapsed_ = 0.0f, typeSeconds_ = 0.0f;
    size_t totalChars_ = 0;
    AudioClipPtr voice_;
    float voiceElapsed_ = 0.0f;
    bool closing_ = false;
};

}  // namespace nf
