/*
 * Turns the JSON text of the filter, achievement, challenge and event assets into linked objects,
 * logging faults with their place in the file and dropping the entries that cannot be used.
 * Filters are built first, because achievements and challenge tasks look them up by id and share
 * the filter objects. A Reader gathers the failures of one entry in ok, which is checked before
 * the entry is accepted. ActivityAssets loads the filters, achievements and challenges on first
 * use and keeps them until the registered reset; an event is read again on every call.
 */
#include "activity/activity_assets.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {

using Json = nlohmann::json;

void Bad(const std::string& where, const std::string& why) { Debug::LogError(where + ": " + why); }

// An empty result has already been logged, so callers just return their own empty value.
std::optional<Json> ParseAsset(std::string_view text, const std::string& label) {
    std::string error;
    std::optional<Json> j = json::ParseFileJson(text, label, &error);
    if (!j) Debug::LogError(error);
    else if (!j->is_object()) {
        Bad(label, "expected a record at the top");
        return std::nullopt;
    }
    return j;
}

// Typed members: absent keeps the default; a wrong kind is logged and fails the entry.
struct Reader {
    // Only a reference: the parsed document must outlive the reader.
    const Json& obj;
    std::string where;
    // Stays false after the first failure, so several fields can be read in a row, each logging
    // its own fault, with one check at the end.
    bool ok = true;

    // An explicit null counts as absent, so it keeps the default too.
    const Json* Member(const char* key) const {
        auto it = obj.find(key);
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }
    void Fail(const char* key, const std::string& why) {
        Bad(where + "." + key, why);
        ok = false;
    }
    void Text(const char* key, std::string& out) {
        if (const Json* m = Member(key)) {
            if (m->is_string()) out = m->get<std::string>();
            else Fail(key, "expected a string");
        }
    }
    void Bool(const char* key, bool& out) {
        if (const Json* m = Member(key)) {
            if (m->is_boolean()) out = m->get<bool>();
            else Fail(key, "expected true or false");
        }
    }
    // A number stored as floating point is refused even when its value is whole, as with 5.0.
    void Int(const char* key, int& out) {
        if (const Json* m = Member(key)) {
            if (m->is_number_integer() && m->get<long long>() >= INT32_MIN && m->get<long long>() <= INT32_MAX)
                out = static_cast<int>(m->get<long long>());
            else Fail(key, "expected a whole number in the int range");
        }
    }
    void Float(const char* key, float& out) {
        if (const Json* m = Member(key)) {
            // The bound lies just under the largest float (about 3.4e38), so the narrowing from
            // double cannot overflow.
            if (m->is_number() && std::abs(m->get<double>()) <= 3.0e38) out = m->get<float>();
            else Fail(key, "expected a number in the float range");
        }
    }
    // Takes numbers from 0 to last: with last = 2, a 3 is logged and out keeps its value. Since v
    // starts from out, an absent key leaves the default. After an earlier failure nothing is
    // assigned, as the entry is lost anyway.
    template <class E>
    void Enum(const char* key, E& out, int last) {
        int v = static_cast<int>(out);
        Int(key, v);
        if (!ok) return;
        if (v < 0 || v > last) Fail(key, std::to_string(v) + " is not one of 0.." + std::to_string(last));
        else out = static_cast<E>(v);
    }
    // An absent key gives an empty list without failing. An entry of a wrong kind is left out of
    // the result, but it also clears ok, so check ok before relying on positions.
    std::vector<std::string> Ids(const char* key) {
        std::vector<std::string> ids;
        const Json* m = Member(key);
        if (!m) return ids;
        if (!m->is_array()) {
            Fail(key, "expected a list of ids");
            return ids;
        }
        for (size_t i = 0; i < m->size(); ++i) {
            const Json& e = (*m)[i];
            // Kept as an empty id so that later entries hold their positions. Readers of the list
            // decide what it means: an open slot in a node's "next", an unknown reference
            // elsewhere.
            if (e.is_null()) ids.emplace_back();  // an empty entry
            else if (e.is_string()) ids.push_back(e.get<std::string>());
            else Fail(key, "entry " + std::to_string(i) + " is not an id");
        }
        return ids;
    }
};

// --- filters -----------------------------------------------------------------------------
template <class F>
std::shared_ptr<F> Counting(Reader& r, int F::*setting, const char* key) {
    auto f = std::make_shared<F>();
    // The member pointer lets one function serve the filters that differ only in the name of their
    // int setting.
    r.Int(key, (*f).*setting);
    r.Enum("compareModes", f->compareModes, 2);
    return f;
}

// Builds the kinds that refer to no other filter. Null means only that the kind is unknown; a bad
// field still returns the filter and clears r.ok, so the caller has to check both.
FilterPtr PlainFilter(const std::string& kind, Reader& r) {
    if (kind == "ScoreFilter") return Counting<ScoreFilter>(r, &ScoreFilter::score, "score");
    if (kind == "MissFilter") return Counting<MissFilter>(r, &MissFilter::totalMiss, "totalMiss");
    if (kind == "PerfectFilter") return Counting<PerfectFilter>(r, &PerfectFilter::perfect, "perfect");
    if (kind == "GoodFilter") return Counting<GoodFilter>(r, &GoodFilter::good, "good");
    if (kind == "CoolFilter") return Counting<CoolFilter>(r, &CoolFilter::cool, "cool");
    if (kind == "AccuracyFilter") {
        auto f = std::make_shared<AccuracyFilter>();
        r.Float("accuracy", f->accuracy);
        r.Enum("compareModes", f->compareModes, 2);
        return f;
    }
    if (kind == "TopPercentFilter") {
        auto f = std::make_shared<TopPercentFilter>();
        r.Float("rating", f->rating);
        return f;
    }
    if (kind == "MaxTopPercentFilter") return std::make_shared<MaxTopPercentFilter>();
    if (kind == "WeekFilter") {
        auto f = std::make_shared<WeekFilter>();
        r.Int("week", f->week);
        r.Text("weekId", f->weekId);
        r.Bool("useWeekId", f->useWeekId);
        return f;
    }
    if (kind == "SongFilter") {
        auto f = std::make_shared<SongFilter>();
        r.Bool("targetSpecificSong", f->targetSpecificSong);
        r.Int("songIndex", f->songIndex);
        r.Text("songId", f->songId);
        return f;
    }
    if (kind == "GameModeFilter") {
        auto f = std::make_shared<GameModeFilter>();
        // The last argument is the highest accepted number. It must be raised when the enum grows,
        // or the new value is refused.
        r.Enum("gameMode", f->gameMode, 7);
        return f;
    }
    if (kind == "DifficultyModeFilter") {
        auto f = std::make_shared<DifficultyModeFilter>();
        r.Enum("difficultMode", f->difficultMode, 2);
        return f;
    }
    if (kind == "PlayAtDayOfWeekFilter") {
        auto f = std::make_shared<PlayAtDayOfWeekFilter>();
        r.Int("dayOfWeek", f->dayOfWeek);
        // Checked only while ok holds, so a dayOfWeek of a wrong kind is not logged a second time.
        // A 7 fails here.
        if (r.ok && (f->dayOfWeek < 0 || f->dayOfWeek > 6)) r.Fail("dayOfWeek", std::to_string(f->dayOfWeek) + " is not one of 0..6");
        r.Float("fromHour", f->fromHour);
        r.Float("toHour", f->toHour);
        return f;
    }
    if (kind == "LimitLaneFilter") {
        auto f = std::make_shared<LimitLaneFilter>();
        r.Int("limitLane", f->limitLane);
        return f;
    }
    if (kind == "ActionEventFilter") {
        auto f = std::make_shared<ActionEventFilter>();
        r.Text("eventId", f->eventId);
        return f;
    }
    return nullptr;
}

// These kinds are built in Make, since they need Resolve for the filters they hold. A new kind
// that refers to others must be added here, or it goes to PlainFilter and is logged as unknown.
bool IsReferringKind(const std::string& kind) {
    return kind == "VolatineCountableFilter" || kind == "NoneVolatineCountableFilter" || kind == "StoryModeWeekFilter";
}

// Works in two passes: the constructor indexes the entries by id, then Build creates them depth
// first, so a filter may refer to one listed later. It keeps pointers into the JSON list, which
// must stay alive and unchanged until Build returns.
class FilterBuilder {
public:
    FilterBuilder(const Json& list, const std::string& label) : label_(label) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = label + ": filters[" + std::to_string(i) + "]";
            const Json& e = list[i];
            if (!e.is_object()) {
                Bad(where, "expected a record; skipped");
                continue;
            }
            std::string id;
            Reader r{e, where};
            r.Text("id", id);
            if (!r.ok || !IsSafeActivityId(id)) {
                Bad(where + ".id", "\"" + id + "\" is not a safe id; skipped");
                continue;
            }
            // The first entry holds the id even if it later turns out to be unusable; the second
            // does not step in for it.
            if (entries_.count(id)) {
                Bad(where + ".id", "\"" + id + "\" is listed twice; the second is skipped");
                continue;
            }
            entries_.emplace(id, Entry{&e, where});
        }
    }

    // Goes through the entries in id order, not file order; filters already made as the target of
    // another are returned at once by Resolve. It moves the catalogue out, so call it once.
    FilterCatalogue Build() {
        for (const auto& [id, entry] : entries_) Resolve(id, entry.where, 0);
        return std::move(out_);
    }

private:
    struct Entry {
        const Json* json;
        std::string where;
    };

    // Gives the one shared object for an id, making it on first demand. The from argument names
    // the place that holds the reference, so that a dangling one is logged where it is written.
    FilterPtr Resolve(const std::string& id, const std::string& from, int depth) {
        if (auto it = out_.byId.find(id); it != out_.byId.end()) return it->second;
        // A filter that failed before is not built again, so its faults are logged once; the
        // referring entry logs its own skip.
        if (failed_.count(id)) return nullptr;
        auto it = entries_.find(id);
        if (it == entries_.end()) {
            Bad(from, "refers to the unknown filter \"" + id + "\"");
            return nullptr;
        }
        // An id still being resolved has been reached through itself. With a referring to b and b
        // to a, resolving a makes b, which asks for a again: that gives null, so b fails, and then
        // a fails too. The depth limit also bounds the recursion for long chains without a loop.
        if (resolving_.count(id) || depth > kMaxReferenceDepth) {
            Bad(from, "the reference to \"" + id + "\" loops (or nests deeper than " +
                          std::to_string(kMaxReferenceDepth) + ")");
            return nullptr;
        }
        resolving_.insert(id);
        FilterPtr f = Make(id, it->second, depth);
        resolving_.erase(id);
        if (f) {
            f->name = id;
            out_.byId[id] = f;
        } else {
            failed_.insert(id);
        }
        return f;
    }

    // Returns null once the fault is logged, and Resolve then records the id as failed. References
    // are resolved one level deeper, with depth + 1.
    FilterPtr Make(const std::string& id, const Entry& entry, int depth) {
        Reader r{*entry.json, entry.where};
        std::string kind;
        r.Text("kind", kind);
        if (!IsReferringKind(kind)) {
            FilterPtr f = PlainFilter(kind, r);
            if (!f) Bad(entry.where + ".kind", "unknown filter kind \"" + kind + "\"; skipped");
            else if (!r.ok) Bad(entry.where, "filter \"" + id + "\" skipped");
            return r.ok ? f : nullptr;
        }
        if (kind == "StoryModeWeekFilter") {
            auto f = std::make_shared<StoryModeWeekFilter>();
            std::string week, miss;
            r.Text("weekFilter", week);
            r.Text("missFilter", miss);
            // The cast gives null both for an unresolved reference and for a filter of another
            // type, so the single check below covers both.
            f->weekFilter = std::dynamic_pointer_cast<WeekFilter>(Resolve(week, entry.where + ".weekFilter", depth + 1));
            f->missFilter = std::dynamic_pointer_cast<MissFilter>(Resolve(miss, entry.where + ".missFilter", depth + 1));
            if (!r.ok || !f->weekFilter || !f->missFilter) {
                Bad(entry.where, "filter \"" + id + "\" needs a WeekFilter and a MissFilter; skipped");
                return nullptr;
            }
            return f;
        }
        std::shared_ptr<BaseCountableFilter> f;
        if (kind == "VolatineCountableFilter") {
            auto v = std::make_shared<VolatineCountableFilter>();
            r.Int("currentCount", v->currentCount);
            f = v;
        } else {
            f = std::make_shared<NoneVolatineCountableFilter>();
        }
        r.Int("count", f->count);
        r.Enum("compareModes", f->compareModes, 2);
        const std::vector<std::string> targets = r.Ids("targets");
        for (size_t i = 0; i < targets.size(); ++i) {
            // One missing target drops the whole countable filter instead of leaving it with a
            // shorter list.
            FilterPtr t = Resolve(targets[i], entry.where + ".targets[" + std::to_string(i) + "]", depth + 1);
            if (!t) {
                Bad(entry.where, "filter \"" + id + "\" skipped: a target is missing");
                return nullptr;
            }
            f->targets.push_back(std::move(t));
        }
        return r.ok ? f : nullptr;
    }

    std::string label_;
    // Not changed after the constructor, so the iterator in Resolve stays valid through the nested
    // calls.
    std::map<std::string, Entry> entries_;
    // resolving_ holds the ids on the current reference path, failed_ those given up for good.
    std::set<std::string> resolving_, failed_;
    FilterCatalogue out_;
};

// Looks the listed filter ids up; a dangling one fails the entry.
bool ResolveFilters(Reader& r, const FilterCatalogue& filters, std::vector<FilterPtr>& out) {
    const std::vector<std::string> ids = r.Ids("filters");
    for (size_t i = 0; i < ids.size(); ++i) {
        // A null entry arrives here as an empty id. IsSafeActivityId keeps such ids out of a
        // catalogue read from a file, so the entry fails.
        FilterPtr f = filters.Find(ids[i]);
        if (!f) {
            Bad(r.where + ".filters[" + std::to_string(i) + "]", "refers to the unknown filter \"" + ids[i] + "\"");
            return false;
        }
        out.push_back(std::move(f));
    }
    // Also reports failures from fields read earlier with the same reader. The callers depend on
    // this, so read the other fields before calling.
    return r.ok;
}

// The caller reads id, kind and filters itself, because a fault there skips the entry at once.
template <class A>
void ReadAchievementFields(Reader& r, A& a) {
    r.Text("icon", a.icon);
    r.Bool("usedSongOrWeekSprite", a.usedSongOrWeekSprite);
    r.Text("title", a.title);
    r.Text("content", a.content);
}

// Unlike Reader, this does not treat null as absent: a null list is logged as not being a list.
const Json* ListMember(const Json& root, const char* key, const std::string& label) {
    auto it = root.find(key);
    if (it == root.end()) {
        Bad(label + ": " + key, "missing");
        return nullptr;
    }
    if (!it->is_array()) {
        Bad(label + ": " + key, "expected a list");
        return nullptr;
    }
    return &*it;
}

// Depth-first search over the "next" lists; at receives the id where a loop closes. For a to b to
// a, a is still marked 1 when b reaches it, so at becomes a. Two paths that meet in one node are
// no loop, because that node is already marked 2.
bool NodesLoop(const std::map<std::string, std::vector<std::string>>& next, std::string& at) {
    std::map<std::string, int> state;  // 1 visiting, 2 done
    std::function<bool(const std::string&, int)> visit = [&](const std::string& id, int depth) {
        int& s = state[id];
        // Without a repeat, a path through N nodes reaches depth N - 1 at most, so the depth test
        // does not refuse a map without loops.
        if (s == 1 || depth > static_cast<int>(next.size())) {
            at = id;
            return true;
        }
        if (s == 2) return false;
        s = 1;
        // Empty slots and unknown ids are passed over here; the linking step in
        // ReadChallengeAssets handles them.
        if (auto it = next.find(id); it != next.end())
            for (const std::string& n : it->second)
                if (!n.empty() && next.count(n) && visit(n, depth + 1)) return true;
        state[id] = 2;
        return false;
    };
    for (const auto& [id, _] : next)
        if (visit(id, 0)) return true;
    return false;
}

}  // namespace

// Event builds a file name from an id, so path separators are excluded, and the ban on a leading
// dot rules out "." and "..". The lambda takes unsigned char because isalnum is undefined for
// negative values.
bool IsSafeActivityId(std::string_view id) {
    return !id.empty() && id.size() <= 128 && id.front() != '.' && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_' || c == '.';
           });
}

FilterPtr FilterCatalogue::Find(const std::string& id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

FilterCatalogue ReadFilterCatalogue(std::string_view text, const std::string& label) {
    std::optional<Json> root = ParseAsset(text, label);
    if (!root) return {};
    const Json* list = ListMember(*root, "filters", label);
    if (!list) return {};
    return FilterBuilder(*list, label).Build();
}

// The result is never null: a text that cannot be read gives an empty collection. The collection
// keeps the order of the list.
std::shared_ptr<AchievementCollection> ReadAchievementCollection(std::string_view text, const std::string& label,
                                                                 const FilterCatalogue& filters) {
    auto collection = std::make_shared<AchievementCollection>();
    std::optional<Json> root = ParseAsset(text, label);
    const Json* list = root ? ListMember(*root, "achievements", label) : nullptr;
    if (!list) return collection;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = label + ": achievements[" + std::to_string(i) + "]";
        const Json& e = (*list)[i];
        if (!e.is_object()) {
            Bad(where, "expected a record; skipped");
            continue;
        }
        Reader r{e, where};
        std::string id, kind;
        r.Text("id", id);
        r.Text("kind", kind);
        // The id is taken even if the entry is skipped further down, so a later entry with the
        // same id is refused as well. Ids must be unique because the collected flag is stored
        // under them.
        if (!IsSafeActivityId(id) || !seen.insert(id).second) {
            Bad(where + ".id", "\"" + id + "\" is not a safe, unique id; skipped");
            continue;
        }
        AchievementPtr a;
        if (kind == "GeneralAchievement") {
            auto g = std::make_shared<GeneralAchievement>();
            r.Bool("show", g->show);
            a = g;
        } else if (kind == "HiddenAchievement") {
            a = std::make_shared<HiddenAchievement>();
        } else if (kind == "LostGameAchievement") {
            auto l = std::make_shared<LostGameAchievement>();
            r.Bool("show", l->show);
            a = l;
        } else {
            Bad(where + ".kind", "unknown achievement kind \"" + kind + "\"; skipped");
            continue;
        }
        a->id = id;
        ReadAchievementFields(r, *a);
        // This also catches a wrong show, icon, title or content, through r.ok.
        if (!ResolveFilters(r, filters, a->filters)) {
            Bad(where, "achievement \"" + id + "\" skipped");
            continue;
        }
        collection->allAchievements.push_back(std::move(a));
    }
    return collection;
}

// Tasks come first, because nodes look them up. Nodes are then created without links, checked for
// loops and only afterwards linked, so "next" may name a node listed later.
ChallengeAssets ReadChallengeAssets(std::string_view text, const std::string& label, const FilterCatalogue& filters) {
    ChallengeAssets out;
    std::optional<Json> root = ParseAsset(text, label);
    if (!root) return out;
    if (const Json* tasks = ListMember(*root, "tasks", label)) {
        for (size_t i = 0; i < tasks->size(); ++i) {
            const std::string where = label + ": tasks[" + std::to_string(i) + "]";
            const Json& e = (*tasks)[i];
            if (!e.is_object()) {
                Bad(where, "expected a record; skipped");
                continue;
            }
            Reader r{e, where};
            auto t = std::make_shared<ChallengeAchievement>();
            r.Text("id", t->id);
            // Only accepted tasks are in the map, so after a skipped entry a later one may still
            // use the same id.
            if (!IsSafeActivityId(t->id) || out.tasks.count(t->id)) {
                Bad(where + ".id", "\"" + t->id + "\" is not a safe, unique id; skipped");
                continue;
            }
            ReadAchievementFields(r, *t);
            r.Enum("difficultMode", t->difficultMode, 2);
            std::string song;
            r.Text("songFilter", song);
            t->songFilter = std::dynamic_pointer_cast<SongFilter>(filters.Find(song));
            // A task needs its song filter: a missing reference and a filter of another type both
            // end here.
            if (!t->songFilter) {
                Bad(where + ".songFilter", "refers to no SongFilter \"" + song + "\"; skipped");
                continue;
            }
            if (!ResolveFilters(r, filters, t->filters)) {
                Bad(where, "task \"" + t->id + "\" skipped");
                continue;
            }
            out.tasks[t->id] = std::move(t);
        }
    }
    std::map<std::string, std::vector<std::string>> next;
    if (const Json* nodes = ListMember(*root, "nodes", label)) {
        for (size_t i = 0; i < nodes->size(); ++i) {
            const std::string where = label + ": nodes[" + std::to_string(i) + "]";
            const Json& e = (*nodes)[i];
            if (!e.is_object()) {
                Bad(where, "expected a record; skipped");
                continue;
            }
            Reader r{e, where};
            std::string id, kind = "GeneralChallenge";
            r.Text("id", id);
            r.Text("kind", kind);
            if (!IsSafeActivityId(id) || out.nodes.count(id)) {
                Bad(where + ".id", "\"" + id + "\" is not a safe, unique id; skipped");
                continue;
            }
            ChallengePtr n;
            if (kind == "GeneralChallenge") n = std::make_shared<GeneralChallenge>();
            else if (kind == "EmptyChallenge") n = std::make_shared<EmptyChallenge>();
            else {
                Bad(where + ".kind", "unknown challenge kind \"" + kind + "\"; skipped");
                continue;
            }
            n->id = id;
            const std::vector<std::string> taskIds = r.Ids("tasks");
            for (size_t k = 0; k < taskIds.size(); ++k) {
                auto t = out.tasks.find(taskIds[k]);
                // An unknown task costs the node only that task; the node itself stays.
                if (t == out.tasks.end()) Bad(where + ".tasks[" + std::to_string(k) + "]", "refers to the unknown task \"" + taskIds[k] + "\"; left out");
                else n->challengeAchievements.push_back(t->second);
            }
            next[id] = r.Ids("next");
            if (!r.ok) {
                Bad(where, "node \"" + id + "\" skipped");
                // Each key left in next must have a node: the linking loop uses out.nodes[id],
                // which would otherwise insert a null node and then dereference it.
                next.erase(id);
                continue;
            }
            out.nodes[id] = std::move(n);
        }
    }
    std::string loopAt;
    // Must run before the linking: the nodes hold each other by shared pointer, so a loop would
    // keep them alive forever. On a loop the tasks are still returned, but there are no nodes and
    // no start.
    if (NodesLoop(next, loopAt)) {
        Bad(label + ": nodes", "the road map loops at \"" + loopAt + "\"; the road map is refused");
        out.nodes.clear();
        return out;
    }
    for (const auto& [id, follow] : next) {
        ChallengePtr& node = out.nodes[id];
        for (size_t k = 0; k < follow.size(); ++k) {
            // An empty slot stays as a null entry and holds its position, while an unknown id is
            // left out and moves the later ones up. From ["a", null, "b"] comes a, null, b; if a
            // is unknown, null, b. Users of nextChallenges must expect null.
            if (follow[k].empty()) {
                node->nextChallenges.push_back(nullptr);
                continue;
            }
            auto it = out.nodes.find(follow[k]);
            if (it == out.nodes.end()) Bad(label + ": nodes[" + id + "].next[" + std::to_string(k) + "]", "refers to the unknown node \"" + follow[k] + "\"; left out");
            else node->nextChallenges.push_back(it->second);
        }
    }
    std::string start;
    Reader r{*root, label};
    r.Text("start", start);
    // If the start is unknown or absent, the nodes are kept and roadMap.start is left as it was.
    if (auto it = out.nodes.find(start); it != out.nodes.end()) out.roadMap.start = it->second;
    else Bad(label + ": start", "refers to the unknown node \"" + start + "\"");
    return out;
}

// The text is parsed here only to check that it holds a record; the song reader gets the same text
// again and supplies the event data read after it.
std::optional<EventAsset> ReadEventAsset(std::string_view text, const std::string& label) {
    std::optional<Json> root = ParseAsset(text, label);
    if (!root) return std::nullopt;
    EventAsset asset;
    asset.songs = music::SongDataFromJsonText(text, label);
    std::optional<EventData> event = ReadEventData(asset.songs.eventData, label);
    if (!event) return std::nullopt;
    asset.event = std::move(*event);
    int last = -1;
    // Finds the highest week that a song uses. Songs in weeks 0 and 2 make the loop check 0, 1 and
    // 2, so a gap is logged too; without songs last stays -1 and nothing is checked. A missing
    // setting is only logged and the asset is still returned.
    for (const Song& s : asset.songs.listSong) last = std::max(last, s.week);
    for (int w = 0; w <= last; ++w)
        if (!asset.event.GetWeekSetting(w)) Bad(label + ": eventData.listWeekSetting", "week " + std::to_string(w) + " has no setting");
    return asset;
}

// --- the game's assets -------------------------------------------------------------------
namespace {
struct Loaded {
    std::optional<FilterCatalogue> filters;
    std::shared_ptr<AchievementCollection> achievements;
    std::optional<ChallengeAssets> challenges;
};
// A local static is created on first use, so it does not depend on the order in which global
// objects are initialised.
Loaded& loaded() {
    static Loaded l;
    return l;
}
// The path is joined to the content folder and the size is limited by json::kMaxTextBytes. A path
// that cannot be joined is logged as "not found", since no reason was set.
std::string ContentText(const std::string& relative) {
    std::string reason;
    std::optional<std::filesystem::path> path = files::JoinRooted(files::ContentPath(), relative);
    std::optional<std::string> text = path ? files::ReadFileText(*path, &reason, json::kMaxTextBytes) : std::nullopt;
    if (!text) {
        Debug::LogError(relative + ": cannot be read: " + (reason.empty() ? "not found" : reason));
        return "";
    }
    return *text;
}
}  // namespace

// A failed read is kept as an empty catalogue, so it is not tried again until the reset. The
// reference is valid only until then.
const FilterCatalogue& ActivityAssets::Filters() {
    if (!loaded().filters) loaded().filters = ReadFilterCatalogue(ContentText(kFiltersFile), kFiltersFile);
    return *loaded().filters;
}

// Loads the filters as well if they are not there yet. The collection shares ownership of its
// filters, so a caller that keeps the pointer can go on using it after a reset.
std::shared_ptr<AchievementCollection> ActivityAssets::Achievements() {
    if (!loaded().achievements)
        loaded().achievements = ReadAchievementCollection(ContentText(kAchievementsFile), kAchievementsFile, Filters());
    return loaded().achievements;
}

// The reference ends with the reset, as for Filters; copy the shared pointers out to keep nodes
// longer.
const ChallengeAssets& ActivityAssets::Challenges() {
    if (!loaded().challenges) loaded().challenges = ReadChallengeAssets(ContentText(kChallengesFile), kChallengesFile, Filters());
    return *loaded().challenges;
}

std::optional<EventAsset> ActivityAssets::Event(const std::string& eventId) {
    // Checked before the id becomes part of a path.
    if (!IsSafeActivityId(eventId)) {
        Debug::LogError(std::string(kEventsFolder) + ": \"" + eventId + "\" is not a safe event id");
        return std::nullopt;
    }
    const std::string file = std::string(kEventsFolder) + eventId + ".json";
    const std::string text = ContentText(file);
    return text.empty() ? std::nullopt : ReadEventAsset(text, file);
}

// Drops all three together, so newly loaded achievements and challenges do not refer to filters of
// the previous catalogue.
NF_REGISTER_RESET("activity.assets", [] { loaded() = {}; });

}  // namespace nf
