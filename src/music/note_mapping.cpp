/*
 * Finds and applies a stage's rules for chart notes. ApplyNoteMapping takes the first rule that
 * fits a note's id, tag and side and turns it into a MappedNote; template lookups go through the
 * same FindIn search. MappingNote merges another asset's rules into listRuntime, which is searched
 * ahead of list. Lookups return pointers into these vectors, so a later change to the lists can
 * leave them dangling.
 */
#include "music/note_mapping.hpp"

#include <algorithm>

#include "foundation/json_values.hpp"

namespace nf::music {

namespace {

// Type 0 fits both sides; otherwise side true needs 2 and side false needs 1. Any other type never
// matches.
bool SideMatches(int type, bool side) { return type == 0 || type == (side ? 2 : 1); }

// The first match wins, so list order is priority: an entry for every id placed ahead of one for
// id 3 hides the latter when tag and side fit both. Tags must be equal, so an empty tag fits only
// notes without one.
template <typename T>
const T* FindIn(const std::vector<T>& items, int id, std::string_view tag, bool side) {
    for (const auto& e : items) {
        if ((e.id == NoteMappingData::ID_FOR_ALL_NOTE || e.id == id) && e.tag == tag &&
            SideMatches(e.noteType, side))
            return &e;
    }
    return nullptr;
}

}  // namespace

const NoteMappingItem* NoteMappingData::FindNoteMappingItem(int id, std::string_view tag, bool side) const {
    if (const auto* r = FindIn(listRuntime, id, tag, side)) return r;
    return FindIn(list, id, tag, side);
}

const NoteMappingTemplate* NoteMappingData::FindNoteTemplateEntry(int id, std::string_view tag, bool side) const {
    return FindIn(listNoteTemplate, id, tag, side);
}

std::optional<std::string> NoteMappingData::GetNoteTemplate(int id, std::string_view tag, bool side,
                                                            bool isLong) const {
    const auto* e = FindNoteTemplateEntry(id, tag, side);
    if (e == nullptr) return std::nullopt;
    return (isLong && !e->isShortNoteOnly) ? e->longTemplate : e->shortTemplate;
}

// Only source.list is read, not source.listRuntime. Replaced rules lose their place: with runtime
// rules A, B and a source rule equal in key to A, the result is B, then the new A. Surviving older
// rules are therefore still tried first.
void NoteMappingData::MappingNote(const NoteMappingData& source) {
    std::erase_if(listRuntime, [&](const NoteMappingItem& r) {
        return std::any_of(source.list.begin(), source.list.end(), [&](const NoteMappingItem& s) {
            return s.id == r.id && s.tag == r.tag && s.noteType == r.noteType;
        });
    });
    listRuntime.insert(listRuntime.end(), source.list.begin(), source.list.end());
}

MappedNote ApplyNoteMapping(const NoteMappingData* mapping, int noteId, std::string_view noteTag,
                            bool mustHitSection) {
    MappedNote out{false, noteId, std::string(noteTag), mustHitSection};
    if (mapping == nullptr) return out;
    const NoteMappingItem* rule = mapping->FindNoteMappingItem(noteId, noteTag, mustHitSection);
    if (rule == nullptr) return out;
    // Tested before any rewriting, so a dropped note still carries its original id, tag and side.
    if (rule->mappingNoteType == -1) {
        out.dropped = true;
        return out;
    }
    if (rule->mappingId != NoteMappingData::ID_FOR_ALL_NOTE) out.noteId = rule->mappingId;
    // Unlike the id, the tag has no "keep" value: a rule with an empty mappingTag clears the
    // note's tag. For example, mappingId -2 with mappingNoteType 2 turns id 5, side false into id
    // 5, side true, under the rule's tag.
    out.noteTag = rule->mappingTag;
    if (rule->mappingNoteType == 2) out.mustHitSection = true;
    if (rule->mappingNoteType == 1) out.mustHitSection = false;
    return out;
}

namespace {

using jsonv::Json;

void Text(const Json& j, const char* key, std::string& out) {
    if (auto t = jsonv::TextAt(j, key)) out = *t;
}
void Int(const Json& j, const char* key, int& out) {
    if (jsonv::Member(j, key)) out = jsonv::IntAt(j, key);
}

// A missing or non-array member gives an empty list. Members absent from an element keep the
// record's defaults, so an empty object becomes a rule for id 0 without a tag, on both sides.
std::vector<NoteMappingItem> Items(const Json& j, const char* key) {
    std::vector<NoteMappingItem> out;
    const Json* arr = jsonv::Member(j, key);
    if (arr == nullptr || !arr->is_array()) return out;
    for (const auto& e : *arr) {
        NoteMappingItem it;
        Int(e, "id", it.id);
        Int(e, "mappingId", it.mappingId);
        Text(e, "tag", it.tag);
        Text(e, "mappingTag", it.mappingTag);
        Int(e, "noteType", it.noteType);
        Int(e, "mappingNoteType", it.mappingNoteType);
        out.push_back(std::move(it));
    }
    return out;
}

}  // namespace

NoteMappingData NoteMappingDataFromJson(const Json& j) {
    NoteMappingData d;
    d.list = Items(j, "list");
    d.listRuntime = Items(j, "listRuntime");
    if (const Json* arr = jsonv::Member(j, "listNoteTemplate"); arr && arr->is_array()) {
        for (const auto& e : *arr) {
            NoteMappingTemplate t;
            Int(e, "id", t.id);
            Text(e, "tag", t.tag);
            Text(e, "shortTemplate", t.shortTemplate);
            Text(e, "longTemplate", t.longTemplate);
            t.isShortNoteOnly = jsonv::BoolAt(e, "isShortNoteOnly");
            Int(e, "noteType", t.noteType);
            d.listNoteTemplate.push_back(std::move(t));
        }
    }
    return d;
}

const SpriteListData* NoteSpriteList::ForLane(Part part, bool opponent, int lane) const {
    const std::vector<SpriteListData>* list = nullptr;
    switch (part) {
        case Part::Icon: list = opponent ? &iconSpriteListOpponent : &iconSpriteList; break;
        case Part::Line: list = opponent ? &lineSpriteListOpponent : &lineSpriteList; break;
        case Part::LineEnd: list = opponent ? &lineEndSpriteListOpponent : &lineEndSpriteList; break;
    }
    // Tests the lower bound before the cast, since a negative lane would wrap to a huge unsigned
    // index.
    if (list == nullptr || lane < 0 || static_cast<size_t>(lane) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(lane)];
}

}  // namespace nf::music
