#pragma once
// Layout groups: place the active children of a rect in a row or a column.
//
// Layout runs in the UI pass of every frame (before pointer routing and before drawing),
// parents before children, and on demand with Ui::UpdateLayout(). Each child is placed with
// top-left anchors by its own size; with childControlWidth/Height the group sets the child's
// size as well: along the cross axis to the inner size, along the main axis to its
// LayoutElement's preferred size (else its current size), plus an equal share of the spare
// room when childForceExpand is on. A LayoutElement with ignoreLayout leaves the child alone.
// ContentSizeFitter (PreferredSize) sizes its object to the group's preferred size.
#include "engine/core/object.hpp"
#include "engine/ui/ui_enum_json.hpp"

namespace nf {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};
void to_json(nlohmann::json& j, const RectOffset& o);
void from_json(const nlohmann::json& j, RectOffset& o);

class LayoutElement : public Behaviour {
public:
    static constexpr const char* TypeName = "LayoutElement";
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;    // < 0: not set
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    static void VisitFields(FieldVisitor& v, LayoutElement& self);
};

enum class ChildAlignment {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
NF_UI_ENUM_JSON(ChildAlignment, std::string_view("UpperLeft"), std::string_view("UpperCenter"), std::string_view("UpperRight"),
                std::string_view("MiddleLeft"), std::string_view("MiddleCenter"), std::string_view("MiddleRight"),
                std::string_view("LowerLeft"), std::string_view("LowerCenter"), std::string_view("LowerRight"))

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0.0f;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    // Places the children now.
    void SetLayout();
    // Size the children need along both axes (padding included).
    glm::vec2 PreferredSize() const;

    static void VisitFields(FieldVisitor& v, LayoutGroup& self);

protected:
    virtual int mainAxis() const = 0;   // 0 horizontal, 1 vertical
    // Join and leave the layout pass.
    void OnEnable() override;
    void OnDisable() override;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* TypeName = "HorizontalLayoutGroup";
    static void VisitFields(FieldVisitor& v, HorizontalLayoutGroup& self) { LayoutGroup::VisitFields(v, self); }

protected:
    int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* TypeName = "VerticalLayoutGroup";
    static void VisitFields(FieldVisitor& v, VerticalLayoutGroup& self) { LayoutGroup::VisitFields(v, self); }

protected:
    int mainAxis() const override { return 1; }
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
NF_UI_ENUM_JSON(FitMode, std::string_view("Unconstrained"), std::string_view("MinSize"), std::string_view("PreferredSize"))

class ContentSizeFitter : public Behaviour {
public:
    static constexpr const char* TypeName = "ContentSizeFitter";
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
    static void VisitFields(FieldVisitor& v, ContentSizeFitter& self);

protected:
    // Join and leave the layout pass.
    void OnEnable() override;
    void OnDisable() override;
};

// Preferred size of one child for layout (LayoutElement, a Text's preferred size, else its rect).
glm::vec2 LayoutPreferredSize(const RectTransform& rt);

}  // namespace nf
