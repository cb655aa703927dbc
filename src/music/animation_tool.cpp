/*
 * Lets stage animations and scene hooks act on the running round by operation name.
 * RegisterOperations ties the names to the methods and turns scene paths, asset paths and numbers
 * into their arguments. A round method looks the round up when it is called, parses its text if it
 * has any, maps player roles to stage slots where the swap matters, and forwards the request.
 * Neighbouring systems are reached through optional hooks, and an unset hook is skipped. No state
 * is kept in the component itself.
 */
#include "music/animation_tool.hpp"

#include <charconv>
#include <cmath>

#include "engine/anim/named_ops.hpp"
#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/core/resources.hpp"
#include "music/round_link.hpp"
#include "foundation/level_controller.hpp"

namespace nf {

namespace {

// Looked up for each call instead of being stored, so no pointer to an ended round is held here.
// Callers must test the result for null.
IAnimationToolRound* Round() { return CurrentRound::GetAs<IAnimationToolRound>(); }

// Without a LevelController the characters count as not swapped.
bool IsSwapped() {
    const LevelController* ctx = LevelController::ins();
    return ctx && ctx->isSwapCharacter;
}
// This and OpponentSlot must stay mirror images: swapped, the player role is OpPlayer and the
// opponent role MyPlayer. The companion has no part in the swap.
StageSlot PlayerSlot() { return IsSwapped() ? StageSlot::OpPlayer : StageSlot::MyPlayer; }
StageSlot OpponentSlot() { return IsSwapped() ? StageSlot::MyPlayer : StageSlot::OpPlayer; }

// Strips spaces and tabs only. The result is a view into the caller's text, so it must not outlive
// that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal number with a period, whatever the process locale.
bool ParseNumber(std::string_view text, float& out) {
    // std::from_chars accepts neither leading blanks nor a plus sign, so both go first: " +1.5 "
    // is read as 1.5.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "1.5s" fails, and "inf" or "nan", which from_chars does
    // parse, are turned down as well. The output may already be written when this returns false,
    // so callers go by the result alone.
    return res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// Cuts the text at its first colon and ends the second part at the next one, if there is one:
// "a:b:c" gives "a" and "b". Either part may be empty, as in "a:", and still counts as success.
// Without a colon the outputs are left untouched.
bool AnimationTool::SplitTwo(const std::string& text, const char* operation, std::string& a, std::string& b) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        Debug::LogError(std::string(operation) + ": malformed argument \"" + text + "\" (expected two parts separated by ':')");
        return false;
    }
    const size_t next = text.find(':', colon + 1);
    a = text.substr(0, colon);
    b = text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    return true;
}

// Blanks around either number are allowed: "1.2 : 0.5" gives 1.2 and 0.5. The first output may be
// set even when the second part fails, so use both only after a true result.
bool AnimationTool::SplitTwoNumbers(const std::string& text, const char* operation, float& a, float& b) {
    std::string sa, sb;
    if (!SplitTwo(text, operation, sa, sb)) return false;
    if (!ParseNumber(sa, a) || !ParseNumber(sb, b)) {
        Debug::LogError(std::string(operation) + ": \"" + text + "\" does not hold two numbers");
        return false;
    }
    return true;
}

void AnimationTool::LockFocusCharacter() {
    if (auto* r = Round()) r->LockFocusCharacter();
}
void AnimationTool::UnlockFocusCharacter() {
    if (auto* r = Round()) r->UnlockFocusCharacter();
}
// While the characters are swapped, 1 focuses the OpPlayer slot and 2 the MyPlayer slot; 0 stays
// with the companion.
void AnimationTool::FocusCharacter(int who) {
    if (auto* r = Round()) r->FocusCharacter(who == 0 ? StageSlot::Companion : who == 1 ? PlayerSlot() : OpponentSlot());
}
void AnimationTool::FocusSceneObject(SceneObject* target) {
    if (auto* r = Round()) r->FocusObject(target);
}
void AnimationTool::UnFocusSceneObjectIn(float seconds) {
    if (auto* r = Round()) r->SetFocusObjectTime(seconds);
}
void AnimationTool::SetCameraZoom(const std::string& text) {
    auto* r = Round();
    float zoom = 0, duration = 0;
    // The round is tested first, so without one the text is not parsed and a malformed one is not
    // logged. "1.2:0.5" asks for zoom 1.2 with duration 0.5.
    if (r && SplitTwoNumbers(text, "SetCameraZoom", zoom, duration)) r->SetCameraZoom(zoom, duration);
}
void AnimationTool::SetMapZoom(const std::string& text) {
    auto* r = Round();
    float zoom = 0, duration = 0;
    if (r && SplitTwoNumbers(text, "SetMapZoom", zoom, duration)) r->SetMapZoom(zoom, duration);
}
void AnimationTool::ScreenShakePosition(const std::string& text) {
    auto* r = Round();
    std::string a, b;
    // The shake values stay text: only the colon is checked here, and the round receives both
    // parts unparsed, blanks included. The rotation and scale shakes work the same way.
    if (r && SplitTwo(text, "ScreenShakePosition", a, b)) r->ScreenShakePosition(a, b);
}
void AnimationTool::ScreenShakeRotation(const std::string& text) {
    auto* r = Round();
    std::string a, b;
    if (r && SplitTwo(text, "ScreenShakeRotation", a, b)) r->ScreenShakeRotation(a, b);
}
void AnimationTool::ScreenShakeScale(const std::string& text) {
    auto* r = Round();
    std::string a, b;
    if (r && SplitTwo(text, "ScreenShakeScale", a, b)) r->ScreenShakeScale(a, b);
}
// Goes by role, so the swap is resolved here through PlayerSlot, unlike the InMap operations
// below, which name a fixed slot.
void AnimationTool::ChangeMyPlayer(const std::string& controllerPath) {
    auto* r = Round();
    if (!r) return;
    Debug::Log("Change my player");
    r->ChangeCharacterAnimator(PlayerSlot(), controllerPath);
}
void AnimationTool::ChangeOpponentPlayer(const std::string& controllerPath) {
    auto* r = Round();
    if (!r) return;
    Debug::Log("ChangeOpponentPlayer");
    r->ChangeCharacterAnimator(OpponentSlot(), controllerPath);
}
void AnimationTool::ChangeCompanionPlayer(const std::string& controllerPath) {
    auto* r = Round();
    if (!r) return;
    Debug::Log("ChangeCompanionPlayer");
    r->ChangeCharacterAnimator(StageSlot::Companion, controllerPath);
}
// The stage's own change operations put the character into the swapped slot themselves.
void AnimationTool::ChangeMyPlayerInMap(SceneObject* character) {
    if (auto* r = Round()) r->ChangeCharacterInMap(StageSlot::MyPlayer, character);
}
// The path is resolved below the stage's root object, not in the whole scene. With no round or no
// stage object nothing happens.
void AnimationTool::ChangeMyPlayerInMap(const std::string& stagePath) {
    auto* r = Round();
    SceneObject* stage = r ? r->StageObject() : nullptr;
    if (stage) r->ChangeCharacterInMap(StageSlot::MyPlayer, stage->FindChild(stagePath));
}
void AnimationTool::ChangeOpPlayerInMap(SceneObject* character) {
    if (auto* r = Round()) r->ChangeCharacterInMap(StageSlot::OpPlayer, character);
}
void AnimationTool::ChangeOpPlayerInMap(const std::string& stagePath) {
    auto* r = Round();
    SceneObject* stage = r ? r->StageObject() : nullptr;
    if (stage) r->ChangeCharacterInMap(StageSlot::OpPlayer, stage->FindChild(stagePath));
}
void AnimationTool::ChangeCompanionInMap(SceneObject* character) {
    if (auto* r = Round()) r->ChangeCharacterInMap(StageSlot::Companion, character);
}
// Multiplies the current score by the factor and drops the fraction toward zero: 1001 with factor
// 1.5 gives 1501.5, so the new score is 1501. A factor of 1 changes nothing.
void AnimationTool::AddGameScore(float factor) {
    auto* r = Round();
    if (!r) return;
    // Calculated in double because it holds any int exactly, while a float loses whole points
    // above 16777216. The range test has to come before the cast to int, which is undefined
    // outside the int range: 2000000000 times 1.5 is refused.
    const double v = std::trunc(static_cast<double>(r->GetScore()) * static_cast<double>(factor));
    // A score beyond the int range (or not a number) keeps the round's score.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
        Debug::LogError("AddGameScore: factor " + std::to_string(factor) + " gives no valid score");
        return;
    }
    r->updateScore(static_cast<int>(v));
}
// Replaces the score instead of scaling it. The argument's type decides between the overloads: 2
// sets the score to 2, 2.0f doubles it.
void AnimationTool::AddGameScore(int score) {
    if (auto* r = Round()) r->updateScore(score);
}
void AnimationTool::ChangeMainPlayerHealth(float amount) {
    // The round offers only a decrease, so the sign is turned: an amount of 10 becomes
    // DecreaseHP(-10), and -10 becomes DecreaseHP(10).
    if (auto* r = Round()) r->DecreaseHP(-amount);
}
void AnimationTool::ChangeHeroHealth(float amount) {
    // Swapped characters reverse the effect on the main player's health: 10 is passed on as -10
    // and ends as DecreaseHP(10).
    if (IsSwapped()) amount = -amount;
    ChangeMainPlayerHealth(amount);
}
void AnimationTool::ChangeTapArea(SceneObject* tapArea) {
    if (auto* r = Round()) r->ChangeTapArea(tapArea);
}
void AnimationTool::ChangePlayerHealth2(int amount) {
    // The round is only a condition here; the change itself goes through the hook, whose result is
    // not used.
    if (!Round()) return;
    if (AnimationToolHooks::changePlayerHealth2) AnimationToolHooks::changePlayerHealth2(amount);
}
void AnimationTool::SetPlayerHealth2(int hp) {
    if (!Round()) return;
    if (AnimationToolHooks::setPlayerHealth2) AnimationToolHooks::setPlayerHealth2(hp);
}
void AnimationTool::PlaySound(const std::string& clipPath) {
    // Needs no round, so sounds can also be played outside one; the same holds for
    // FireActionEvent.
    if (AnimationToolHooks::playSound) AnimationToolHooks::playSound(clipPath);
}
void AnimationTool::FireActionEvent(const std::string& actionEvent) {
    if (AnimationToolHooks::fireActionEvent) AnimationToolHooks::fireActionEvent(actionEvent);
}
// Applies the source to the stage's own mapping object. The registered operation passes the
// address of a local object, so the pointer is good only for the duration of this call. A null
// source or a stage without a mapping leaves things unchanged.
void AnimationTool::MappingNote(const music::NoteMappingData* source) {
    auto* r = Round();
    music::NoteMappingData* target = r ? r->StageNoteMapping() : nullptr;
    if (!source || !target) return;
    target->MappingNote(*source);
}
void AnimationTool::ShowTextGameController(int seconds) {
    if (!Round()) return;
    if (AnimationToolHooks::showTextGame) AnimationToolHooks::showTextGame(seconds);
}
void AnimationTool::ChangeListSongWeekStoryMode(const std::string& text) {
    if (!Round()) return;
    LevelController* ctx = LevelController::ins();
    // Outside the two story modes the request is dropped without a log entry.
    if (!ctx || (ctx->gameMode != GameMode::StoryMode && ctx->gameMode != GameMode::StoryModeNoteUp)) return;
    std::string week, songs;
    // The split only checks the form. The whole text, not the two parts, goes to the hook or the
    // play context.
    if (!SplitTwo(text, "ChangeListSongWeekStoryMode", week, songs)) return;
    if (AnimationToolHooks::changeListSongWeek) AnimationToolHooks::changeListSongWeek(text);
    else ctx->ChangeListSongWeek(text);
    // Set whichever way the list was changed, so a hook does not have to raise the flag itself.
    ctx->needUpdateListSong = true;
}

// ---- named operations ----

void AnimationTool::RegisterOperations() {
    // The flag lasts for the whole process, so later calls return before registering anything
    // twice.
    static bool once = false;
    if (once) return;
    once = true;
    using Ops = NamedOperations<Component>;
    using K = OpArg::Kind;
    // Object arguments arrive as a scene path; asset arguments as a logical content path.
    auto object = [](const OpArg& a) { return a.text.empty() ? nullptr : SceneObject::Find(a.text); };
    // Methods with one signature can be registered by their address. Overloaded ones need a lambda
    // that picks the overload, since their bare address would be ambiguous.
    Ops::Register<AnimationTool>("LockFocusCharacter", &AnimationTool::LockFocusCharacter);
    Ops::Register<AnimationTool>("UnlockFocusCharacter", &AnimationTool::UnlockFocusCharacter);
    Ops::Register<AnimationTool>("FocusCharacter", &AnimationTool::FocusCharacter);
    // The helper is captured by value because the registered lambda is used after this function
    // has returned. An empty path becomes a null target without a scene search.
    Ops::RegisterWithArg<AnimationTool>("FocusSceneObject", K::Object,
                                        [object](AnimationTool& t, const OpArg& a) { t.FocusSceneObject(object(a)); });
    Ops::Register<AnimationTool>("UnFocusSceneObjectIn", &AnimationTool::UnFocusSceneObjectIn);
    Ops::Register<AnimationTool>("SetCameraZoom", &AnimationTool::SetCameraZoom);
    Ops::Register<AnimationTool>("SetMapZoom", &AnimationTool::SetMapZoom);
    Ops::Register<AnimationTool>("ScreenShakePosition", &AnimationTool::ScreenShakePosition);
    Ops::Register<AnimationTool>("ScreenShakeRotation", &AnimationTool::ScreenShakeRotation);
    Ops::Register<AnimationTool>("ScreenShakeScale", &AnimationTool::ScreenShakeScale);
    // The lambda marks the string as an asset path; the method itself takes a plain string and
    // could not tell the two apart.
    Ops::RegisterWithArg<AnimationTool>("ChangeMyPlayer", K::Asset,
                                        [](AnimationTool& t, const OpArg& a) { t.ChangeMyPlayer(a.text); });
    Ops::RegisterWithArg<AnimationTool>("ChangeOpponentPlayer", K::Asset,
                                        [](AnimationTool& t, const OpArg& a) { t.ChangeOpponentPlayer(a.text); });
    Ops::RegisterWithArg<AnimationTool>("ChangeCompanionPlayer", K::Asset,
                                        [](AnimationTool& t, const OpArg& a) { t.ChangeCompanionPlayer(a.text); });
    // Operations offered with two argument kinds take any kind and choose by it: one name
    // has one entry per type in the registry.
    auto wrongKind = [](const char* op) { Debug::LogError(std::string("operation ") + op + ": wrong argument kind"); };
    Ops::RegisterWithArg<AnimationTool>("ChangeMyPlayerInMap", K::None, [object, wrongKind](AnimationTool& t, const OpArg& a) {
        if (a.kind == K::Object) t.ChangeMyPlayerInMap(object(a));
        else if (a.kind == K::Text) t.ChangeMyPlayerInMap(a.text);
        else wrongKind("ChangeMyPlayerInMap");
    });
    Ops::RegisterWithArg<AnimationTool>("ChangeOpPlayerInMap", K::None, [object, wrongKind](AnimationTool& t, const OpArg& a) {
        if (a.kind == K::Object) t.ChangeOpPlayerInMap(object(a));
        else if (a.kind == K::Text) t.ChangeOpPlayerInMap(a.text);
        else wrongKind("ChangeOpPlayerInMap");
    });
    Ops::RegisterWithArg<AnimationTool>("ChangeCompanionInMap", K::Object,
                                        [object](AnimationTool& t, const OpArg& a) { t.ChangeCompanionInMap(object(a)); });
    // The kind changes the meaning, not just the type: a Float 2 doubles the score, an Int 2 sets
    // it to 2.
    Ops::RegisterWithArg<AnimationTool>("AddGameScore", K::None, [wrongKind](AnimationTool& t, const OpArg& a) {
        if (a.kind == K::Float) t.AddGameScore(a.floatValue);
        else if (a.kind == K::Int) t.AddGameScore(a.intValue);
        else wrongKind("AddGameScore");
    });
    // Here both kinds mean the same amount, so an int is simply widened to float.
    Ops::RegisterWithArg<AnimationTool>("ChangeMainPlayerHealth", K::None, [wrongKind](AnimationTool& t, const OpArg& a) {
        if (a.kind == K::Float) t.ChangeMainPlayerHealth(a.floatValue);
        else if (a.kind == K::Int) t.ChangeMainPlayerHealth(static_cast<float>(a.intValue));
        else wrongKind("ChangeMainPlayerHealth");
    });
    Ops::Register<AnimationTool>("ChangeHeroHealth", &AnimationTool::ChangeHeroHealth);
    Ops::RegisterWithArg<AnimationTool>("ChangeTapArea", K::Object,
                                        [object](AnimationTool& t, const OpArg& a) { t.ChangeTapArea(object(a)); });
    Ops::Register<AnimationTool>("ChangePlayerHealth2", &AnimationTool::ChangePlayerHealth2);
    Ops::Register<AnimationTool>("SetPlayerHealth2", &AnimationTool::SetPlayerHealth2);
    Ops::RegisterWithArg<AnimationTool>("PlaySound", K::Asset,
                                        [](AnimationTool& t, const OpArg& a) { t.PlaySound(a.text); });
    Ops::RegisterWithArg<AnimationTool>("FireActionEvent", K::Asset,
                                        [](AnimationTool& t, const OpArg& a) { t.FireActionEvent(a.text); });
    // Loads the asset as text, parses it as JSON, builds the mapping and hands it over. An empty
    // path or an asset that does not load ends in a null source, which MappingNote ignores; text
    // that is not JSON is logged and leaves the stage's mapping alone.
    Ops::RegisterWithArg<AnimationTool>("MappingNote", K::Asset, [](AnimationTool& t, const OpArg& a) {
        auto text = a.text.empty() ? nullptr : Resources::Load<TextAsset>(a.text);
        if (!text) {
            t.MappingNote(nullptr);
            return;
        }
        json::ParseFailure failure;
        auto j = json::ParseBounded<nlohmann::json>(text->text, failure);
        if (!j) {
            Debug::LogError("MappingNote: " + a.text + " is not JSON (" + failure.Message() + ")");
            return;
        }
        // Must stay alive until the call below has returned, as only its address is passed.
        const music::NoteMappingData source = music::NoteMappingDataFromJson(*j);
        t.MappingNote(&source);
    });
    Ops::Register<AnimationTool>("ShowTextGameController", &AnimationTool::ShowTextGameController);
    Ops::Register<AnimationTool>("ChangeListSongWeekStoryMode", &AnimationTool::ChangeListSongWeekStoryMode);
}

}  // namespace nf
