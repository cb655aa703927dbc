#include "foundation/shell_port.hpp"

#include "engine/core/process_state.hpp"

namespace nf {
namespace {

std::shared_ptr<ShellPort>& Slot() {
    static std::shared_ptr<ShellPort> port;
    return port;
}

}  // namespace

NF_REGISTER_RESET("foundation.shell_port", [] { Slot().reset(); });

ShellPort* ShellPort::Get() { return Slot().get(); }
void ShellPort::Set(std::shared_ptr<ShellPort> port) { Slot() = std::move(port); }

}  // namespace nf
