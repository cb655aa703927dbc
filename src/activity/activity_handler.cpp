/*
 * Keeps one process-wide table from a handler's exact class to the kinds it accepts, and ties each
 * handler's id and removal to the activity bus.
 */
#include "activity/activity_handler.hpp"

#include <algorithm>
#include <map>

#include "activity/game_activity_center.hpp"
#include "engine/core/fields.hpp"

namespace nf {

namespace {
// The map is a function-local static, so a declaration that runs during static initialisation
// finds it built, whichever source file comes first.
std::map<std::type_index, HandlesActivityAttribute>& declarations() {
    static std::map<std::type_index, HandlesActivityAttribute> d;
    return d;
}
}  // namespace

ActivityHandler::ActivityHandler() : id_(NewActivityGuid()) {}

void ActivityHandler::Dispose() { GameActivityCenter::Instance().Unregister(*this); }

bool HandlesActivityAttribute::CanHandle(std::string_view kind) const {
    return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
}

// The constant result gives NF_HANDLES_ACTIVITY a value to initialise its static with.
bool HandlesActivityAttribute::Declare(std::type_index type, std::vector<std::string> kinds) {
    declarations().try_emplace(type, std::move(kinds));
    return true;
}

const HandlesActivityAttribute* HandlesActivityAttribute::Of(std::type_index type) {
    auto it = declarations().find(type);
    return it == declarations().end() ? nullptr : &it->second;
}

std::string HandlerClassName(const ActivityHandler& handler) { return detail::PrettyTypeName(typeid(handler).name()); }

}  // namespace nf
