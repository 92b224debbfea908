#pragma once

#include "desktop/HostPage.h"

namespace desktop {

// The browser page as the host's page: tabs, the video element and the page's request policy
// from the web backend's WebPage.
class WebHostPage : public HostPage {
  public:
    bool OpenTab(const std::string& url) override;
    int TimesHidden() override;
    bool IsHidden() override;
    // The movie's file is one of the game's streaming assets.
    bool PlayMovie(const HostViews::Movie& movie) override;
    MovieState MovieProgress() override;
    void StopMovie() override;
    bool MayFetch(const std::string& url) override;
};

}  // namespace desktop
