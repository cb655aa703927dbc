#pragma once
// The story week selector: one week at a time, stepped with wrapping arrows. Week items are
// kept by their week number, not by position, so a list with a gap week (a note-up list
// without week 1) still shows each week's own item.
#include <map>
#include <string>

#include "engine/core/object.hpp"

namespace nf {

class HighScore;

class WeekSelect : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "WeekSelect";
    static constexpr const char* kTemplatePrefix = "weekselect/";
    static constexpr const char* kDefaultTemplate = "weekselect/Default";

    Handle<SceneObject> gLockWeek;
    Handle<SceneObject> gStartGame;
    Handle<HighScore> highScore;                      // the week's best, under eventId + "week-" + week
    std::map<int, Handle<SceneObject>> weekItems;   // by week
    std::string title;                                // the week title shown

    // The template resource of a week: "weekselect/" + id, or the default when the id is
    // empty or not a plain name.
    static std::string TemplatePath(const std::string& weekId);
    // The high-score key of a week in the current mode ("note-up" + "week-2" in note-up story).
    static std::string WeekScoreKey(int week);
    // The panel while it exists, or null.
    static WeekSelect* ins() { return current_.get(); }
    void AddWeekItem(int week, SceneObject* item);
    // Shows the play context's current week; false when that week has nothing to show.
    bool RefreshWeek();
    void NextWeek();
    void PrevWeek();
    // The item shown now (null when none).
    SceneObject* shownItem() const;

    static void VisitFields(FieldVisitor& v, WeekSelect& self);
    static void ForgetPanel() { current_ = Handle<WeekSelect>(); }

protected:
    void Awake() override { current_ = Handle<WeekSelect>(this); }
    // Each showing starts again at the player's progress week, never past the last week.
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline Handle<WeekSelect> current_;
};

}  // namespace nf
