#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetbake/Image.h"

typedef struct _RsvgHandle RsvgHandle;

namespace assetbake {

// One parsed SVG file. A file may hold several pictures of the same canvas: every
// <g id="..." class="frame"> is one frame, rendered alone on the full canvas, so that all frames
// of a face part share one untrimmed size. Not shared between threads.
class SvgDocument {
  public:
    // Throws std::runtime_error "<file>: <reason>" when the file cannot be read or parsed.
    explicit SvgDocument(const std::filesystem::path& path);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    double width() const { return width_; }
    double height() const { return height_; }
    const std::vector<std::string>& frames() const { return frames_; }

    // Renders the whole picture, or only the frame `id`, at `scale` times its own size.
    Image Render(double scale, const std::string& id = {}) const;
    // Renders into exactly w x h pixels (the picture is stretched to fit).
    Image RenderSize(int w, int h, const std::string& id = {}) const;

  private:
    std::filesystem::path path_;
    RsvgHandle* handle_ = nullptr;
    double width_ = 0, height_ = 0;
    std::vector<std::string> frames_;
};

}  // namespace assetbake
