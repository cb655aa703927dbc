#pragma once
// The app shell's part of the game's registration: its component types, and its overlays
// and toasts behind the calls the lower folders make (ShellPort).
namespace nf {

void RegisterShellComponents();

}  // namespace nf
