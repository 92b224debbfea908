#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the page around the game does for a host that lives in a browser: pages open in new
// tabs that cannot reach back into the game's page, a movie plays in a video element over the
// canvas, a picture goes to the browser's share sheet or its download folder, requests are
// checked against the page's own policy before they are made, and the browser's facts about
// the device. Main thread only: the page's document is there.
class WebPage {
  public:
    // Opens an http(s) address in a new tab, without the game's page as its opener and without
    // a referrer. False for any other kind of address.
    static bool OpenTab(const std::string& url);
    // How often the page has gone out of sight since it loaded (a tab in front of it, the app
    // sent to the background), and whether it is out of sight now.
    static int TimesHidden();
    static bool IsHidden();

    // Plays a movie file of the page's files in a video element covering the game, on the
    // given background; a tap ends it when `closeOnTouch`, its end when `closeOnFinish`. False
    // when the file is missing.
    static bool PlayVideo(const std::string& path, float red, float green, float blue,
                          bool closeOnTouch, bool closeOnFinish, bool controls);
    enum class VideoState { Playing, Finished, Failed };
    // Finished once the movie has ended or been tapped away; Failed when the browser could not
    // play it (before a frame was shown).
    static VideoState Video();
    // Takes the movie's element away.
    static void StopVideo();

    enum class PictureOutcome { Pending, Downloaded, Shared, NotKept };
    // Hands a PNG to the share sheet where the browser can share files, else downloads it
    // under `name`; the outcome is read with PictureResult.
    static int GivePicture(const std::vector<uint8_t>& png, const std::string& name);
    // The outcome of a GivePicture so far, and a line for the log once it is known.
    static PictureOutcome PictureResult(int id, std::string& detail);

    // Whether the page's policy lets a request go to this address: the page's own origin, or
    // one its connect-src names.
    static bool MayConnect(const std::string& url);

    // The browser's language tag ("de-DE"), time zone ("Europe/Berlin"), its rounded memory in
    // bytes (0 where it does not say) and its platform's name.
    static std::string LanguageTag();
    static std::string TimeZone();
    static int64_t DeviceMemory();
    static std::string PlatformName();

    // Writes the documents folder to the browser's storage now, for a file changed outside the
    // atomic writes (which are stored after their frame anyway). False, and nothing done, while
    // the background writer is at work: its temporaries come and go; ask again later.
    static bool StoreDocuments();
};

}  // namespace engine
