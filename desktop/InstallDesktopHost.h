#pragma once

namespace desktop {

// Makes the desktop host the Android bridge's host. Safe to call more than once.
void InstallDesktopHost();

}  // namespace desktop
