#pragma once

namespace desktop {

class DesktopHost;

// Makes the desktop host the page's host: device facts from the browser, photos to its share
// sheet or download folder, web pages in tabs and movies in the page's video element, the
// analytics file kept in the browser's storage as soon as it changes.
void InstallWebHost(DesktopHost& host);

}  // namespace desktop
