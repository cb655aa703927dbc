/*
 * Keeps a table of named commands and runs one from a typed line. Both Register overloads wrap a
 * plain function in a callable that takes the argument text and returns success, so Execute can
 * treat them alike: it splits the line, looks the name up and hands over the rest.
 */
#include "tools/debug_console.hpp"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation find a live table.
std::map<std::string, DebugConsole::Command>& Registry() {
    static std::map<std::string, DebugConsole::Command> commands;
    return commands;
}
// Commands must be registered again after this reset has run.
NF_REGISTER_RESET("tools.debug_console", [] { Registry().clear(); });

std::string Trimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t");
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

bool Add(DebugConsole::Command c) {
    if (!DebugConsole::kAvailable) return false;
    const std::string name = c.name;
    Registry()[name] = std::move(c);
    return true;
}

}  // namespace

bool DebugConsole::Register(const std::string& name, const std::string& description, void (*op)(int)) {
    return Add({name, description, [op, name](const std::string& argument) {
                    int value = 0;
                    const char* end = argument.data() + argument.size();
                    // Parsing must reach the end of the text: "-1" gives -1, while "3x" stops at
                    // the x and is refused.
                    const auto [at, ec] = std::from_chars(argument.data(), end, value);
                    if (argument.empty() || ec != std::errc() || at != end) {
                        Debug::LogError("Debug console: " + name + " needs a whole number, got \"" + argument + "\"");
                        return false;
                    }
                    op(value);
                    return true;
                }});
}

bool DebugConsole::Register(const std::string& name, const std::string& description, void (*op)()) {
    return Add({name, description, [op](const std::string&) {
                    op();
                    return true;
                }});
}

bool DebugConsole::Execute(const std::string& line) {
    if (!kAvailable) return false;
    const std::string text = Trimmed(line);
    const size_t space = text.find_first_of(" \t");
    const std::string name = text.substr(0, space);
    // "  kc   -1 " is trimmed, then splits into "kc" and "-1"; a bare name gives an empty
    // argument.
    const std::string argument = space == std::string::npos ? std::string() : Trimmed(text.substr(space));
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogError("Debug console: unknown command \"" + name + "\"");
        return false;
    }
    return it->second.run(argument);
}

std::vector<DebugConsole::Command> DebugConsole::Commands() {
    std::vector<Command> out;
    // The map yields the copies sorted by name.
    for (const auto& [name, c] : Registry()) out.push_back(c);
    return out;
}

}  // namespace nf
