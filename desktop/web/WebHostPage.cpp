/*
 * Passes the host's requests for tabs, visibility and movies on to the browser through WebPage.
 * Movies and local files are first checked here, and the browser's video states are translated
 * into the host's own.
 */
#include "desktop/web/WebHostPage.h"

#include <filesystem>

#include "engine/backends/web/WebPage.h"
#include "engine/core/Application.h"
#include "engine/core/ResourcePath.h"
#include "engine/storage/File.h"

namespace desktop {

bool WebHostPage::OpenTab(const std::string& url) {
    return engine::WebPage::OpenTab(url);
}

int WebHostPage::TimesHidden() {
    return engine::WebPage::TimesHidden();
}

bool WebHostPage::IsHidden() {
    return engine::WebPage::IsHidden();
}

bool WebHostPage::PlayMovie(const HostViews::Movie& movie) {
    if (movie.path.empty()) return false;
    const std::string& folder = engine::Application::streamingAssetsPath;
    // Only a file inside the streaming assets: the name comes from the caller.
    const std::string path =
        movie.path[0] == '/' ? movie.path : engine::File::Combine(folder, movie.path);
    // With an error code, is_regular_file returns false on a file system error instead of
    // throwing, so the movie is simply refused.
    std::error_code ec;
    // An absolute path was taken as given above, so it too must pass the IsInside test; an empty
    // folder refuses everything.
    if (folder.empty() || !engine::ResourcePath::IsInside(folder, path) ||
        !std::filesystem::is_regular_file(path, ec))
        return false;
    const engine::Color& c = movie.background;
    return engine::WebPage::PlayVideo(path, c.r, c.g, c.b, movie.closeOnTouch, movie.closeOnFinish,
                                      movie.mediaControls);
}

HostPage::MovieState WebHostPage::MovieProgress() {
    switch (engine::WebPage::Video()) {
        case engine::WebPage::VideoState::Playing:
            return MovieState::Playing;
        case engine::WebPage::VideoState::Failed:
            return MovieState::Failed;
        // Any state but playing or failed counts as finished, so a caller waiting for the end
        // isn't left hanging.
        default:
            return MovieState::Finished;
    }
}

void WebHostPage::StopMovie() {
    engine::WebPage::StopVideo();
}

bool WebHostPage::MayFetch(const std::string& url) {
    // The game's own files are read from its folder, not fetched.
    if (url.rfind("file://", 0) == 0) return true;
    return engine::WebPage::MayConnect(url);
}

}  // namespace desktop
