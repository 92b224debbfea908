#pragma once

namespace desktop {

class DesktopHost;

// Makes the desktop host the page's host: device facts from the browser, photos to its share
// sheet or download folder, web pages in tabs and movies in the page's video element, the
// usage events deleted from the browser's storage as soon as the settings screen deletes them.
void InstallWebHost(DesktopHost& host);

}  // namespace desktop
