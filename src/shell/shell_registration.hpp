#pragma once
// Registers the shell's screen components (home, intro, mode select, small screens,
// network status) and their button operations. Safe to call again.
namespace nf {
void RegisterShellScreenComponents();
}
