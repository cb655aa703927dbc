#pragma once
// The shell's side of the progression notices: toasts through the toast manager, the
// loading overlays closed.
namespace nf {

// Makes the shell's toasts and overlays the ones the progression rules use.
void RegisterShellPlayerNotice();

}  // namespace nf
