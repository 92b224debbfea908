#pragma once

namespace engine {

// Switches the engine's services on for the program:
// - at start (before the first scene): the settings store of the documents folder is read,
//   and the sound output opens (the null output when headless or without a device);
// - every frame: finished web requests and messages from the Android host are taken in at the
//   start, the store is written at the end when the frame changed it;
// - on pause the store is written; on quit it is written, requests in flight are abandoned and
//   sound stops;
// - the asset loaders of Resources;
// - the state-dump sections "store" (every entry with its kind), "documents" (the files in the
//   documents folder and their sizes) and "hostCalls" (the last calls into the host).
// The Android host itself is installed separately (desktop::InstallDesktopHost on the desktop).
// Safe to call more than once.
void InstallServices();

}  // namespace engine
