#pragma once

#include <string>

#include "desktop/HostViews.h"

namespace desktop {

// The page around the game where there is one (the web build): there a web page the host opens
// is a browser tab of its own, which takes the player out of the game until they come back, and
// a movie file can play in the page's video element. Without a page (the desktop window) the
// host shows both in its own panels.
class HostPage {
  public:
    virtual ~HostPage() = default;
    // Opens the address in a new tab; false when it cannot be opened there.
    virtual bool OpenTab(const std::string& url) = 0;
    // Changes each time the game's page goes out of sight.
    virtual int TimesHidden() = 0;
    virtual bool IsHidden() = 0;
    // Plays the movie's file in the page; false when there is no such file.
    virtual bool PlayMovie(const HostViews::Movie& movie) = 0;
    enum class MovieState { Playing, Finished, Failed };
    // Failed: the page could not play the file (the title card plays instead).
    virtual MovieState MovieProgress() = 0;
    virtual void StopMovie() = 0;
    // Whether the tile's picture may be fetched from there (the page's own rules).
    virtual bool MayFetch(const std::string& url) = 0;
};

}  // namespace desktop
