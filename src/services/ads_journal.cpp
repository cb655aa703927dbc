/*
 * Records the callbacks of each advert call in order and checks them against the rules for its
 * kind. Open hands out the id that Note and Find take, and Breach reports the first entry that
 * breaks a rule, or an empty string.
 */
#include <algorithm>

#include "services/ads_manager.hpp"

namespace nf {

int AdsJournal::Open(Kind kind, bool isMain) {
    Entry e;
    // Ids start at 1 and equal the position plus one, so entries must not be removed or reordered;
    // 0 never names an entry.
    e.id = static_cast<int>(entries.size()) + 1;
    e.kind = kind;
    e.isMain = isMain;
    entries.push_back(std::move(e));
    return entries.back().id;
}

void AdsJournal::Note(int id, std::string event) {
    if (id <= 0 || static_cast<size_t>(id) > entries.size()) return;
    entries[static_cast<size_t>(id) - 1].events.push_back(std::move(event));
}

const AdsJournal::Entry* AdsJournal::Find(int id) const {
    if (id <= 0 || static_cast<size_t>(id) > entries.size()) return nullptr;
    return &entries[static_cast<size_t>(id) - 1];
}

std::string AdsJournal::Describe(const Entry& e) {
    // Indexed by the numeric value of Kind, so the order here must match the enum's.
    static const char* kinds[] = {"interstitial", "rewarded", "rewarded interstitial"};
    std::string s = "#" + std::to_string(e.id) + " " + kinds[static_cast<int>(e.kind)] + (e.isMain ? " main" : "") + " [";
    for (size_t i = 0; i < e.events.size(); ++i) s += (i ? "," : "") + e.events[i];
    return s + "]";
}

std::string AdsJournal::Breach(bool settled) const {
    auto count = [](const Entry& e, std::string_view what) {
        return std::count(e.events.begin(), e.events.end(), what);
    };
    // An absent event yields the event count, which is past every real position.
    auto index = [](const Entry& e, std::string_view what) {
        return std::find(e.events.begin(), e.events.end(), what) - e.events.begin();
    };
    for (const Entry& e : entries) {
        if (e.kind == Kind::Interstitial) {
            const auto yes = count(e, "shown(true)"), no = count(e, "shown(false)");
            if (yes + no != 1) return Describe(e) + ": shown must run exactly once";
            const auto shownAt = index(e, yes ? "shown(true)" : "shown(false)");
            // For "return, shown(true)" the positions are 1 and 0, a breach. Without a "return"
            // yet, shown always comes out earlier and passes.
            if (shownAt > index(e, "return")) return Describe(e) + ": shown must run before the call returns";
            const auto closed = count(e, "closed");
            if (no && closed) return Describe(e) + ": closed after shown(false)";
            if (yes && closed > 1) return Describe(e) + ": closed more than once";
            // A missing close counts only once settled, since the advert may still be open before
            // that.
            if (yes && settled && closed != 1) return Describe(e) + ": shown(true) but never closed";
            if (closed && index(e, "closed") < shownAt) return Describe(e) + ": closed before shown";
        } else {
            const auto outcomes = count(e, "success") + count(e, "fail") + count(e, "skip");
            // No outcome at all is accepted, even when settled.
            if (outcomes > 1) return Describe(e) + ": more than one rewarded outcome";
        }
    }
    return {};
}

}  // namespace nf
