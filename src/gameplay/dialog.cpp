/*
 * Takes a speech box from loaded text to one closing callback. Load fills the lines and calls
 * Skip, the single step forward: it completes the line being typed, opens the next usable one or
 * closes the box. ShowLine resets the typing state, Update reveals letters and plays voice blips
 * from elapsed time, and FinishTyping ends both. Skip, disabling and destruction can all lead to
 * Close, where a flag lets the first one act and the others return until Load clears it.
 */
#include "gameplay/dialog.hpp"

#include <cctype>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/shell_port.hpp"
#include "gameplay/screen_sound.hpp"
#include "music/audio_manager.hpp"

namespace nf {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

void Show(const Handle<SceneObject>& o, bool shown) {
    if (SceneObject* s = o.get()) s->SetActive(shown);
}

// Byte length of the first `codePoints` UTF-8 characters of `s`.
size_t PrefixBytes(const std::string& s, size_t codePoints) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so the cut never falls inside one. For
        // "é!" and one character, byte 0 is counted, byte 1 is passed over and 2 is returned.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen++ == codePoints) return i;
    }
    return s.size();
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Dialog::VoicePlayer DefaultVoice() {
    return [](const AudioClipPtr& clip) {
        // The manager is looked up at each blip, so a blip without one is silent.
        if (AudioManager2* a = AudioManager2::Instance()) a->PlaySFX(clip, "");
    };
}

// Summed frame times fall a little short of the exact sum; within this they count as reached.
constexpr float kTimeSlack = 1e-4f;

}  // namespace

Dialog::VoicePlayer& Dialog::Voice() {
    static VoicePlayer player = DefaultVoice();
    return player;
}

NF_REGISTER_RESET("gameplay.dialog_sound", [] {
    Dialog::Voice() = DefaultVoice();
});

void Dialog::VisitFields(FieldVisitor& v, Dialog& d) {
    v.field("opPlayer", d.opPlayer);
    v.field("myPlayer", d.myPlayer);
    v.field("isUseCustomCharacter", d.isUseCustomCharacter);
    v.field("listCustomPlayer", d.listCustomPlayer);
    v.field("dialogText", d.dialogText);
    v.field("dialogTextId", d.dialogTextId);
    v.field("dialogTextAsset", d.dialogTextAsset);
    v.field("isRandomText", d.isRandomText);
    v.field("autoRun", d.autoRun);
}

void Dialog::Load(const std::string& path, std::function<void()> closing) {
    std::string text;
    const std::string assetPath = dialogTextId.empty() ? path : "maps/" + dialogTextId;
    if (auto asset = assetPath.empty() ? nullptr : Resources::Load<TextAsset>(assetPath)) {
        text = asset->text;
    } else if (!dialogTextAsset.empty()) {
        text = dialogTextAsset;
    } else {
        onClosed = std::move(closing);
        Debug::LogError("Error load text assets " + path);
        Close();
        return;
    }
    dialog_text::ReadResult read = dialog_text::ReadLines(text);
    if (!read.error.empty()) Debug::LogError("Dialogue text " + assetPath + ": " + read.error);
    lines = std::move(read.lines);
    // The list shrinks to the one drawn line, so the box closes after it.
    if (isRandomText && !lines.empty()) lines = {lines[static_cast<size_t>(Random::Range(0, static_cast<int>(lines.size())))]};
    lineIndex = -1;
    typing_ = false;
    // Must be cleared before Skip: with no usable line Skip calls Close, which would return early
    // and leave the callback waiting.
    closing_ = false;
    onClosed = std::move(closing);
    gameObject()->SetActive(true);
    Skip();
}

void Dialog::Skip() {
    for (;;) {
        if (typing_) {
            FinishTyping();
            return;
        }
        if (lineIndex >= static_cast<int>(lines.size()) - 1) {
            Close();
            return;
        }
        ++lineIndex;
        const std::string& raw = lines[static_cast<size_t>(lineIndex)];
        // The limit counts bytes. A short line is passed over within the same call, so a tap is
        // not spent on a blank one.
        if (raw.size() < dialog_text::kMinLineLength) continue;
        ShowLine(raw);
        return;
    }
}

void Dialog::OnSkip() {
    Skip();
    PlayScreenSound(kClickSound);
}

void Dialog::Close() {
    if (closing_) return;
    closing_ = true;
    typing_ = false;
    voice_.reset();
    StopAllCoroutines();
    if (SceneObject* o = gameObject(); o && o->activeSelf()) o->SetActive(false);
    // The callback is moved out before it runs, so it may call Load on this box and store a new
    // one without losing it.
    std::function<void()> callback = std::move(onClosed);
    onClosed = nullptr;
    if (callback) callback();
}

void Dialog::ShowLine(const std::string& raw) {
    line_ = dialog_text::ParseLine(raw);
    ShowPortraits();
    shown_.clear();
    if (Text* t = dialogText.get()) {
        t->supportRichText = true;
        t->SetText("");
    }
    typeElapsed_ = 0.0f;
    totalChars_ = CodePoints(line_.text);
    typeSeconds_ = dialog_text::TypingSeconds(line_.text);
    voice_ = line_.playerSide ? myPlayerSound : opPlayerSound;
    if (!voice_) voice_ = Resources::Load<AudioClip>(kDefaultVoice);
    voiceElapsed_ = 0.0f;
    typing_ = true;
    // A line without text would have nothing to type, so it counts as complete at once and the
    // next Skip moves on.
    if (totalChars_ == 0) FinishTyping();
}

void Dialog::ShowPortraits() {
    if (isUseCustomCharacter) {
        for (const Handle<SceneObject>& h : listCustomPlayer) {
            SceneObject* o = h.get();
            if (!o) continue;
            const bool speaking = SameIgnoringCase(o->name, line_.speaker);
            o->SetActive(speaking);
            // The figure that speaks becomes myPlayer; when no name matches, the listed figures
            // are all hidden and myPlayer keeps its value.
            if (speaking) myPlayer = h;
        }
        return;
    }
    Show(opPlayer, !line_.playerSide);
    Show(myPlayer, line_.playerSide);
}

void Dialog::Update() {
    // Enter presses the box as a tap does: completes the line, shows the next or closes.
    if (lineIndex >= 0 && Input::GetKeyDown(kNextLineKey) && !ShellPort::IsOverlayShown()) {
        OnSkip();
        return;
    }
    if (!typing_) return;
    const float dt = Time::deltaTime;
    typeElapsed_ += dt;
    if (typeElapsed_ + kTimeSlack >= typeSeconds_) {
        FinishTyping();
        return;
    }
    // The count comes from total time, not from frames: at 0.12 s, 0.1201 / 0.05 gives 2
    // characters.
    Reveal(static_cast<size_t>((typeElapsed_ + kTimeSlack) / dialog_text::kSecondsPerCharacter));
    if (voice_ && voice_->length() > 0.0f) {
        voiceElapsed_ += dt;
        // The remainder is carried over, so the rhythm does not drift. A 0.1 s clip and a 0.25 s
        // frame give two blips and leave 0.05 s. The length test above keeps this loop from
        // running forever.
        while (voiceElapsed_ + kTimeSlack >= voice_->length()) {
            voiceElapsed_ -= voice_->length();
            if (Voice()) Voice()(voice_);
        }
    }
}

void Dialog::Reveal(size_t codePoints) {
    shown_ = line_.text.substr(0, PrefixBytes(line_.text, codePoints));
    if (Text* t = dialogText.get()) t->SetText(shown_);
}

void Dialog::FinishTyping() {
    typing_ = false;
    voice_.reset();
    Reveal(totalChars_);
    if (autoRun) StartCoroutine(AutoRunAfterDelay());
}

Coroutine Dialog::AutoRunAfterDelay() {
    co_yield WaitForSeconds{kAutoRunDelay};
    Skip();
}

}  // namespace nf
