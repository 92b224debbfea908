/*
 * Passes calls from the engine to JavaScript in the page and turns the numbers and texts that come
 * back into C++ types. Movies and pictures finish later, in browser callbacks, so a caller starts
 * one with PlayVideo or GivePicture and then polls Video or PictureResult. What must outlive a
 * call is kept on the page's Module object: the hidden count, the single current movie and the
 * pictures by id. Texts come back as heap memory that TakeText copies and frees.
 */
#include "engine/backends/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/storage/BackgroundFileWriter.h"

namespace engine {
namespace {

// Takes ownership of the text: it must come from the malloc heap and is gone after this call. Null
// gives an empty string, and free accepts null.
std::string TakeText(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The JavaScript inside EM_JS and EM_ASM is not C++: the formatter would break it.
// clang-format off
EM_JS(int, JsOpenTab, (const char* address), {
    var u;
    try { u = new URL(UTF8ToString(address)); } catch (e) { return 0; }
    if (u.protocol !== "https:" && u.protocol !== "http:") return 0;
    window.open(u.href, "_blank", "noopener,noreferrer");
    return 1;
});

// The page's own count, kept from the first call on (before it the page was in sight: the
// game was being played).
EM_JS(int, JsTimesHidden, (), {
    if (Module.tikoHiddenCount === undefined) {
        // Setting the count also marks the listener as added. Without that, each further call
        // would add another listener and one hiding would count several times.
        Module.tikoHiddenCount = 0;
        document.addEventListener("visibilitychange", function() {
            // The event fires both ways, and only going out of sight counts: hide, show, hide adds
            // 2.
            if (document.hidden) Module.tikoHiddenCount++;
        });
    }
    return Module.tikoHiddenCount;
});

EM_JS(int, JsIsHidden, (), { return document.hidden ? 1 : 0; });

// The file is read before anything else changes, so a missing one returns 0 and leaves a running
// movie alone. It lives in Emscripten's file system, which a video element cannot load from by
// path, hence the Blob and its object URL. Colour parts run from 0 to 1: 0.5 becomes 128.
EM_JS(int, JsPlayVideo, (const char* file, float r, float g, float b, int closeOnTouch,
                         int closeOnFinish, int controls), {
    var path = UTF8ToString(file);
    var data;
    try { data = FS.readFile(path); } catch (e) { return 0; }
    // The kind is a hint: the browser reads the file's own header. (No backslashes in here:
    // the preprocessor that makes this a text drops them outside quotes.)
    var lower = path.toLowerCase();
    var type = lower.endsWith(".webm") ? "video/webm"
             : lower.endsWith(".ogv") ? "video/ogg" : "video/mp4";
    var video = document.createElement("video");
    if (Module.tikoMovie) Module.tikoMovie.stop();
    var url = URL.createObjectURL(new Blob([data], {type: type}));
    var box = document.createElement("div");
    var s = box.style;
    s.position = "fixed";
    s.left = s.top = "0";
    s.width = s.height = "100%";
    s.zIndex = "10";
    s.background = "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," +
                   Math.round(b * 255) + ")";
    video.style.width = video.style.height = "100%";
    video.style.objectFit = "contain";
    video.playsInline = true;
    video.setAttribute("playsinline", "");
    video.controls = !!controls;
    video.src = url;
    box.appendChild(video);
    var movie = {finished: false, failed: false, shown: false};
    var done = function() { movie.finished = true; };
    var fail = function() {
        // An error after playback has begun counts as a normal end; only a movie that never played
        // is reported as failed.
        if (!movie.shown) movie.failed = true;
        movie.finished = true;
    };
    video.addEventListener("playing", function() { movie.shown = true; });
    movie.stop = function() {
        // Revoking the URL lets the browser drop the movie's bytes. The comparison clears the slot
        // only while it still holds this movie, and callbacks that arrive later change just this
        // movie's own record, which JsVideoState no longer reads.
        box.remove();
        video.removeAttribute("src");
        URL.revokeObjectURL(url);
        if (Module.tikoMovie === movie) Module.tikoMovie = null;
    };
    if (closeOnFinish) video.addEventListener("ended", done);
    video.addEventListener("error", fail);
    if (closeOnTouch) box.addEventListener("pointerup", done);
    // Where the browser will not play sound before the child has touched the page, the
    // movie plays silent rather than not at all.
    video.play().catch(function() {
        // A second refusal, now without sound, is taken as a failure.
        video.muted = true;
        video.play().catch(fail);
    });
    Module.tikoMovie = movie;
    document.body.appendChild(box);
    return 1;
});

// 0 playing, 1 finished, 2 failed.
EM_JS(int, JsVideoState, (), {
    var m = Module.tikoMovie;
    if (!m) return 1;
    return m.failed ? 2 : m.finished ? 1 : 0;
});

EM_JS(void, JsStopVideo, (), { if (Module.tikoMovie) Module.tikoMovie.stop(); });

// Outcomes: 0 pending, 1 downloaded, 2 shared, 3 not kept.
EM_JS(int, JsGivePicture, (const uint8_t* bytes, int size, const char* fileName), {
    // A copy: the game's memory may grow (or be shared with threads) under a view of it.
    var data = HEAPU8.slice(bytes, bytes + size);
    var name = UTF8ToString(fileName);
    Module.tikoPictures = Module.tikoPictures || {next: 1};
    var id = Module.tikoPictures.next++;
    var entry = {state: 0, detail: ""};
    Module.tikoPictures[id] = entry;
    var blob = new Blob([data], {type: "image/png"});
    var download = function() {
        // The browser may still be reading the blob after click returns, so the URL is kept for 10
        // seconds. State 1 means the download was offered; the page is not told whether the file
        // was saved.
        var url = URL.createObjectURL(blob);
        var a = document.createElement("a");
        a.href = url;
        a.download = name;
        a.rel = "noopener";
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        entry.state = 1;
        entry.detail = "offered the photo as the download " + name;
        if (Module.onPictureSaved) Module.onPictureSaved(name);
    };
    var file = null;
    try { file = new File([blob], name, {type: "image/png"}); } catch (e) {}
    if (file && navigator.share && navigator.canShare && navigator.canShare({files: [file]})) {
        // The share sheet answers through a promise, so the entry stays at 0 until the player has
        // chosen or the browser has refused.
        navigator.share({files: [file], title: name}).then(function() {
            entry.state = 2;
            entry.detail = "handed the photo to the share sheet as " + name;
        }, function(e) {
            // AbortError means the player closed the sheet, so no download is forced on them
            // afterwards.
            if (e && e.name === "AbortError") {
                entry.state = 3;
                entry.detail = "the share sheet was closed without keeping " + name;
            } else {
                download();  // a share the browser refused (no touch to allow it, say)
            }
        });
    } else {
        download();
    }
    return id;
});

// Gives the state, a line break and the detail. A settled entry is deleted as it is read, so its
// outcome can be fetched once; asking again gives 3, as for an unknown id. A pending entry stays
// for the next poll.
EM_JS(char*, JsPictureResult, (int id), {
    var p = Module.tikoPictures && Module.tikoPictures[id];
    if (!p) return tikoNewText("3\nno such picture");
    if (p.state !== 0) delete Module.tikoPictures[id];
    return tikoNewText(p.state + "\n" + p.detail);
});

// A relative address is resolved against the page and so counts as its own origin. For others only
// a policy in a meta tag is consulted; without one the answer is no.
EM_JS(int, JsMayConnect, (const char* address), {
    var u;
    try { u = new URL(UTF8ToString(address), location.href); } catch (e) { return 0; }
    if (u.origin === location.origin) return 1;
    var meta = document.querySelector('meta[http-equiv="Content-Security-Policy"]');
    if (!meta) return 0;
    var rules = (meta.getAttribute("content") || "").split(";");
    for (var i = 0; i < rules.length; i++) {
        // Word 0 is the directive's name, so a match must have an index above 0, and -1 means not
        // listed. The origin is compared as exact text, without path or default port: an https
        // address with port 443 equals one without a port.
        var words = rules[i].trim().split(" ").filter(function(w) { return w !== ""; });
        if (words[0] === "connect-src") return words.indexOf(u.origin) > 0 ? 1 : 0;
    }
    return 0;  // the policy's default lets nothing else through
});

EM_JS(char*, JsLanguageTag, (), {
    return tikoNewText(navigator.language || "");
});

EM_JS(char*, JsTimeZone, (), {
    var zone = "";
    try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone || ""; } catch (e) {}
    return tikoNewText(zone);
});

EM_JS(double, JsDeviceMemoryGb, (), { return navigator.deviceMemory || 0; });

EM_JS(char*, JsPlatformName, (), {
    var p = (navigator.userAgentData && navigator.userAgentData.platform) ||
            navigator.platform || "";
    return tikoNewText(p);
});

}  // namespace

bool WebPage::OpenTab(const std::string& url) {
    return JsOpenTab(url.c_str()) != 0;
}

// The first call starts the count, so call it before the time to be watched. A difference between
// two readings then shows that the page was away, even if it is back in sight.
int WebPage::TimesHidden() {
    return JsTimesHidden();
}

bool WebPage::IsHidden() {
    return JsIsHidden() != 0;
}

// True means the element is on the page, not that playback works; poll Video for that.
bool WebPage::PlayVideo(const std::string& path, float red, float green, float blue,
                        bool closeOnTouch, bool closeOnFinish, bool controls) {
    return JsPlayVideo(path.c_str(), red, green, blue, closeOnTouch, closeOnFinish, controls) != 0;
}

// With no movie at all the state is Finished, so a loop that waits for the end also stops after
// StopVideo.
WebPage::VideoState WebPage::Video() {
    switch (JsVideoState()) {
        case 0: return VideoState::Playing;
        case 2: return VideoState::Failed;
        default: return VideoState::Finished;
    }
}

// Needed after a movie ends by itself or by a tap too: those only set its state, and the box keeps
// covering the game until it is removed here.
void WebPage::StopVideo() {
    JsStopVideo();
}

// The bytes are copied before this returns, so the vector may be released at once. Ids start at 1.
int WebPage::GivePicture(const std::vector<uint8_t>& png, const std::string& name) {
    return JsGivePicture(png.data(), static_cast<int>(png.size()), name.c_str());
}

// Example: "2", a line break and a detail give cut = 1; the detail starts at index 2, atoi stops
// at the break and returns 2, which is Shared. While pending, the detail is empty.
WebPage::PictureOutcome WebPage::PictureResult(int id, std::string& detail) {
    const std::string text = TakeText(JsPictureResult(id));
    const size_t cut = text.find('\n');
    detail = cut == std::string::npos ? "" : text.substr(cut + 1);
    switch (std::atoi(text.c_str())) {
        case 0: return PictureOutcome::Pending;
        case 1: return PictureOutcome::Downloaded;
        case 2: return PictureOutcome::Shared;
        default: return PictureOutcome::NotKept;
    }
}

bool WebPage::MayConnect(const std::string& url) {
    // The C string would end at an embedded NUL, and the answer would then cover only the front
    // part of the address.
    if (url.find('\0') != std::string::npos) return false;
    return JsMayConnect(url.c_str()) != 0;
}

std::string WebPage::LanguageTag() {
    return TakeText(JsLanguageTag());
}

std::string WebPage::TimeZone() {
    return TakeText(JsTimeZone());
}

int64_t WebPage::DeviceMemory() {
    // The browser may report fractions, so the product is formed in double before the cast: 0.5
    // gives 536870912 bytes.
    return static_cast<int64_t>(JsDeviceMemoryGb() * 1024.0 * 1024.0 * 1024.0);
}

std::string WebPage::PlatformName() {
    return TakeText(JsPlatformName());
}

// True means the flush was called, not that the data has reached storage.
bool WebPage::StoreDocuments() {
    if (BackgroundFileWriter::pending() > 0) return false;
    EM_ASM(Module.tikoFlush());
    return true;
}

}  // namespace engine
// clang-format on
