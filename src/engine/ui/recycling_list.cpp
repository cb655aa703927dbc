/*
 * Turns a scroll position into a range of rows and keeps cells for just that range. ReloadData
 * asks the data source for row sizes and builds sizes_ and offsets_, which the position and range
 * calculations then read. refreshVisible does the rest: it pools cells that left the range, asks
 * the source for missing rows and places the cells. The source normally answers by calling back
 * into GetCellView, which takes from the pool before it instantiates. Set the data source before
 * ReloadData, since without one the list becomes empty.
 */
#include "engine/ui/recycling_list.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace nf {

ScrollRect* RecyclingList::scrollRect() const { return GetComponent<ScrollRect>(); }

// Horizontal needs a ScrollRect with horizontal on and vertical off; a missing ScrollRect or both
// flags off also read as vertical.
bool RecyclingList::vertical() const {
    ScrollRect* s = scrollRect();
    return !s || s->vertical || !s->horizontal;
}

void RecyclingList::VisitFields(FieldVisitor& v, RecyclingList& self) {
    v.field("spacing", self.spacing);
    v.field("padding", self.padding);
}

void RecyclingList::Awake() {
    if (ScrollRect* s = scrollRect()) {
        // The listener is stored in the scroll rect and may outlive this list, so it holds a
        // handle and does nothing once the list is gone.
        Handle<RecyclingList> self(this);
        s->onValueChanged.AddListener([self](glm::vec2) {
            if (RecyclingList* l = self.get()) l->refreshVisible(false);
        });
    }
}

// The cast goes across from the interface to Component and gives null for a source that is not
// one, which also drops the previous source. Passing null clears it without an error. No rows
// change until ReloadData.
void RecyclingList::SetDataSource(IRecyclingListDataSource* source) {
    source_ = dynamic_cast<Component*>(source);
    if (source && !source_) Debug::LogError("RecyclingList: the data source must be a component");
}

RecyclingCell* RecyclingList::GetCellView(SceneObject* cellTemplate) {
    RecyclingCell* c = cellTemplate ? cellTemplate->GetComponent<RecyclingCell>() : nullptr;
    if (!c) {
        Debug::LogError("RecyclingList: the cell template has no RecyclingCell");
        return nullptr;
    }
    return GetCellView(c);
}

RecyclingCell* RecyclingList::GetCellView(RecyclingCell* cellTemplate) {
    if (!cellTemplate) {
        Debug::LogError("RecyclingList: no cell template");
        return nullptr;
    }
    std::string id = cellTemplate->cellIdentifier.empty() ? cellTemplate->gameObject()->name : cellTemplate->cellIdentifier;
    // Destroyed cells must go first, because the loop below dereferences every handle without a
    // check.
    std::erase_if(recycled_, [](const Handle<RecyclingCell>& h) { return !h; });
    for (auto it = recycled_.begin(); it != recycled_.end(); ++it) {
        RecyclingCell* c = it->get();
        if (c->cellIdentifier != id) continue;
        recycled_.erase(it);
        c->gameObject()->SetActive(true);
        return c;
    }
    ScrollRect* s = scrollRect();
    RectTransform* content = s ? s->content.get() : nullptr;
    // New copies go under the content so that they move with it; without a content rect they land
    // under the list itself.
    SceneObject* copy = Instantiate(cellTemplate->gameObject(), content ? content->gameObject() : gameObject());
    if (!copy) return nullptr;
    copy->SetActive(true);
    ++created_;
    RecyclingCell* c = copy->GetComponent<RecyclingCell>();
    // Stamps the name used for lookup. A copy of a template with an empty cellIdentifier would
    // otherwise never match when it comes back from the pool.
    if (c) c->cellIdentifier = id;
    return c;
}

float RecyclingList::ScrollRectSize() const {
    ScrollRect* s = scrollRect();
    if (!s) return 0.0f;
    Rect vb = s->viewBounds();
    return vertical() ? vb.height : vb.width;
}

float RecyclingList::ScrollSize() const {
    float content = 0.0f;
    // The last row's end plus the trailing padding is the content length. Offset 900, size 100,
    // padding 20 and a view of 600 give a scroll range of 420; rows that all fit give 0.
    if (!sizes_.empty()) content = offsets_.back() + sizes_.back() + (vertical() ? padding.bottom : padding.right);
    return std::max(0.0f, content - ScrollRectSize());
}

float RecyclingList::ScrollPosition() const {
    ScrollRect* s = scrollRect();
    RectTransform* c = s ? s->content.get() : nullptr;
    if (!c) return 0.0f;
    // Scrolling forward moves the content up (y grows) or left (x falls), hence the minus sign for
    // horizontal lists.
    return vertical() ? c->anchoredPosition.y : -c->anchoredPosition.x;
}

void RecyclingList::SetScrollPosition(float p) {
    ScrollRect* s = scrollRect();
    RectTransform* c = s ? s->content.get() : nullptr;
    if (!c) return;
    p = std::clamp(p, 0.0f, ScrollSize());
    if (vertical()) c->anchoredPosition.y = p;
    else c->anchoredPosition.x = -p;
    refreshVisible(false);
    s->Clamp();   // reports the new position to the scroll rect's listeners
}

float RecyclingList::rowOffset(int row) const { return offsets_[row]; }

// Clamps the index but not the result, which can lie past ScrollSize(). With rows of 100, spacing
// 10 and no padding, row 3 starts at 330; useSpacing gives 320, keeping the gap above the row in
// view, and a cellOffset of 0.5 without it gives 380.
float RecyclingList::GetScrollPositionForDataIndex(int dataIndex, float cellOffset, bool useSpacing) const {
    if (sizes_.empty()) return 0.0f;
    dataIndex = std::clamp(dataIndex, 0, NumberOfCells() - 1);
    float p = offsets_[dataIndex] + cellOffset * sizes_[dataIndex];
    if (useSpacing && dataIndex > 0) p -= spacing;
    return p;
}

void RecyclingList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, Ease ease,
                                    float tweenTime, std::function<void()> jumpComplete) {
    // An earlier jump and the scroll rect's own motion have to end first, or they would go on
    // moving the content against this jump.
    jump_.Kill();
    if (ScrollRect* s = scrollRect()) s->StopMovement();
    // scrollerOffset is a fraction of the view: a row at 1000 in a view of 600 with offset 0.5
    // gives 1000 - 300 = 700.
    float target = GetScrollPositionForDataIndex(dataIndex, cellOffset, useSpacing) - scrollerOffset * ScrollRectSize();
    target = std::clamp(target, 0.0f, ScrollSize());
    if (tweenTime <= 0.0f) {
        SetScrollPosition(target);
        if (jumpComplete) jumpComplete();
        return;
    }
    // The tween's callbacks hold a handle, not this, so a list destroyed in mid-jump is not
    // touched. Each step goes through SetScrollPosition, so rows passed on the way get cells too.
    Handle<RecyclingList> self(this);
    jump_ = Tweens::To([self] { return self ? self->ScrollPosition() : 0.0f; },
                       [self](float v) {
                           if (RecyclingList* l = self.get()) l->SetScrollPosition(v);
                       },
                       target, tweenTime)
                .SetEase(ease)
                .SetTarget(this, [self] { return static_cast<bool>(self); });
    if (jumpComplete) jump_.OnComplete(std::move(jumpComplete));
}

void RecyclingList::ReloadData(float scrollPositionFactor) {
    auto* src = dynamic_cast<IRecyclingListDataSource*>(source_.get());
    sizes_.clear();
    offsets_.clear();
    bool vert = vertical();
    // Offsets include the leading padding: padding 10, spacing 5 and sizes 100 and 50 give offsets
    // 10 and 115, with the cursor ending at 165 before the trailing padding. Negative counts and
    // sizes are taken as 0.
    float cursor = vert ? padding.top : padding.left;
    int n = src ? std::max(0, src->GetNumberOfCells(*this)) : 0;
    for (int i = 0; i < n; ++i) {
        float s = std::max(0.0f, src->GetCellViewSize(*this, i));
        if (i > 0) cursor += spacing;
        offsets_.push_back(cursor);
        sizes_.push_back(s);
        cursor += s;
    }
    cursor += vert ? padding.bottom : padding.right;
    ScrollRect* sr = scrollRect();
    // Stretches the content across the view and pins its pivot to the leading edge, so that
    // anchoredPosition directly measures the distance scrolled, as ScrollPosition expects.
    if (RectTransform* c = sr ? sr->content.get() : nullptr) {
        if (vert) {
            c->anchorMin = {0, 1};
            c->anchorMax = {1, 1};
            c->pivot = {0.5f, 1};
            c->sizeDelta = {0, cursor};
            c->anchoredPosition.x = 0;
        } else {
            c->anchorMin = {0, 0};
            c->anchorMax = {0, 1};
            c->pivot = {0, 0.5f};
            c->sizeDelta = {cursor, 0};
            c->anchoredPosition.y = 0;
        }
    }
    // Every cell goes back to the pool, even for rows that stay in view, so the source fills them
    // all again. Looping over a copy keeps the iteration valid should a cell's deactivation change
    // active_.
    auto old = active_;
    for (auto& [row, h] : old)
        if (RecyclingCell* c = h.get()) recycle(c);
    active_.clear();
    start_ = end_ = -1;
    lastPosition_ = -1.0f;
    SetScrollPosition(scrollPositionFactor * ScrollSize());
    // SetScrollPosition returns early without a content rect; this call still brings the cells up
    // to date then.
    refreshVisible(false);
}

void RecyclingList::RefreshActiveCellViews() {
    for (auto& [row, h] : active_)
        if (RecyclingCell* c = h.get()) c->RefreshCellView();
}

// Leaves active_ alone: the caller must remove the row's entry. cellIdentifier is kept, as
// GetCellView matches on it.
void RecyclingList::recycle(RecyclingCell* c) {
    c->active = false;
    c->dataIndex = -1;
    c->gameObject()->SetActive(false);
    recycled_.emplace_back(c);
}

// The row must be a valid index into sizes_. In a vertical list, offset 330, size 100 and a
// centred pivot give y = -(330 + 50) = -380.
void RecyclingList::placeCell(RecyclingCell* c, int row) {
    RectTransform* rt = c->rectTransform();
    if (!rt) return;
    float size = sizes_[row];
    if (vertical()) {
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, size};
        rt->anchoredPosition = {0, -(offsets_[row] + size * (1.0f - rt->pivot.y))};
    } else {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->sizeDelta = {size, 0};
        rt->anchoredPosition = {offsets_[row] + size * rt->pivot.x, 0};
    }
}

void RecyclingList::refreshVisible(bool force) {
    auto* src = dynamic_cast<IRecyclingListDataSource*>(source_.get());
    int n = NumberOfCells();
    if (force || !src) {
        auto old = active_;
        for (auto& [row, h] : old)
            if (RecyclingCell* c = h.get()) recycle(c);
        active_.clear();
    }
    if (n == 0 || !src) {
        start_ = end_ = -1;
        return;
    }
    // With rows of 100, no spacing, position 250 and a view of 300, row 2 ends at 300 and is the
    // first, and row 5 starts at 500, before 550, and is the last. A list with rows always yields
    // at least one, since first stops at n - 1.
    float pos = ScrollPosition(), view = ScrollRectSize();
    // First row whose end is below the top edge; last row whose start is above the bottom edge.
    int first = 0;
    while (first < n - 1 && offsets_[first] + sizes_[first] <= pos) ++first;
    int last = first;
    while (last + 1 < n && offsets_[last + 1] < pos + view) ++last;
    // Cells that left the range are pooled before new rows are requested, so the source can reuse
    // them at once instead of making copies.
    for (auto it = active_.begin(); it != active_.end();) {
        RecyclingCell* c = it->second.get();
        if (!c) {
            it = active_.erase(it);
        } else if (it->first < first || it->first > last) {
            recycle(c);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row <= last; ++row) {
        if (active_.count(row)) continue;
        // The indices are set after this returns, so the source has to fill the cell from the row
        // it is passed, not from dataIndex. A null result leaves the row empty, and the next
        // refresh asks again.
        RecyclingCell* c = src->GetCellView(*this, row, row);
        if (!c) continue;
        c->dataIndex = row;
        c->cellIndex = row;
        c->active = true;
        active_[row] = c;
    }
    for (auto& [row, h] : active_)
        if (RecyclingCell* c = h.get()) placeCell(c, row);
    start_ = first;
    end_ = last;
    lastPosition_ = pos;
}

int RecyclingList::activeCellCount() const {
    int k = 0;
    for (auto& [row, h] : active_)
        if (h) ++k;
    return k;
}

// Cells come in ascending row order, because active_ is a map keyed by row; destroyed ones are
// left out.
std::vector<RecyclingCell*> RecyclingList::ActiveCells() const {
    std::vector<RecyclingCell*> out;
    for (auto& [row, h] : active_)
        if (RecyclingCell* c = h.get()) out.push_back(c);
    return out;
}

void RecyclingList::LateUpdate() {
    float pos = ScrollPosition();
    if (pos != lastPosition_) {
        refreshVisible(false);
        if (scrollerScrolled) {
            ScrollRect* s = scrollRect();
            scrollerScrolled(*this, s ? s->normalizedPosition() : glm::vec2(0.0f), pos);
        }
    }
}

}  // namespace nf
