#pragma once
// The in-game debug console of developer builds: commands bound by name, with a
// description, to an operation taking one argument ("kc -1"). In a release build the
// console does not exist: nothing registers and no line runs.
#include <functional>
#include <string>
#include <vector>

namespace nf {

class DebugConsole {
public:
#ifdef NDEBUG
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif

    struct Command {
        std::string name;
        std::string description;
        std::function<bool(const std::string& argument)> run;   // false: a bad argument
    };

    // Binds a name (a later registration of the same name replaces it). False when the
    // console is not available.
    static bool Register(const std::string& name, const std::string& description, void (*op)(int));
    static bool Register(const std::string& name, const std::string& description, void (*op)());
    // Runs "name argument"; false (logged) for an unknown command or a bad argument.
    static bool Execute(const std::string& line);
    static std::vector<Command> Commands();
};

}  // namespace nf
