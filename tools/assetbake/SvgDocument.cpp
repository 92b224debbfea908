/*
 * Parses an SVG file with librsvg and draws it, or one frame of it, on a cairo surface that is
 * then turned into a straight-alpha Image. The constructor reads the text once, hands it to
 * librsvg, scans the same text for frame ids and checks that librsvg can find each one, so a bad
 * id fails at load time and not at render time. Render turns a scale into a pixel size for
 * RenderSize, which draws and passes the surface to FromCairo. The object owns the librsvg handle
 * from construction until its destructor.
 */
#include "tools/assetbake/SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetbake {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Frame ids in document order. The files are ours, so a scan of the <g> tags is enough.
std::vector<std::string> ScanFrames(const std::string& text) {
    std::vector<std::string> ids;
    size_t pos = 0;
    while ((pos = text.find("<g", pos)) != std::string::npos) {
        size_t end = text.find('>', pos);
        if (end == std::string::npos) break;
        std::string tag = text.substr(pos, end - pos);
        pos = end;
        // The search text also begins longer names: "<glyph" has 'l' at index 2 and is skipped
        // here. A bare "<g" has no third character and drops out at the class test.
        if (tag.size() > 2 && !std::isspace(static_cast<unsigned char>(tag[2]))) continue;
        if (tag.find("class=\"frame\"") == std::string::npos) continue;
        size_t id = tag.find(" id=\"");
        if (id == std::string::npos) continue;
        // Only a double-quoted id with a space before it matches, so data-id="x" is not mistaken
        // for it. The 5 steps over the search text to the first character of the value.
        id += 5;
        size_t close = tag.find('"', id);
        if (close == std::string::npos) continue;
        ids.push_back(tag.substr(id, close - id));
    }
    return ids;
}

Image FromCairo(cairo_surface_t* surface) {
    // Cairo may still hold drawing back, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // A row may be padded beyond w * 4 bytes, so it is found by the stride. Each pixel is one
        // native-endian word with alpha in the top byte, which makes the shifts below right on
        // either byte order.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb = row[x];
            unsigned a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
            std::uint8_t* p = out.At(x, y);
            if (a == 0) {
                // Leaving here also keeps the divisions below from dividing by zero.
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Cairo keeps colour multiplied by alpha; the engine wants it straight.
            p[0] = static_cast<std::uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
            // Adding a / 2 rounds to nearest: with a = 128 and g = 64 this is (16320 + 64) / 128 =
            // 128. The cap holds a channel that exceeds its alpha to 255.
            p[1] = static_cast<std::uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
            p[2] = static_cast<std::uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

}  // namespace

SvgDocument::SvgDocument(const std::filesystem::path& path) : path_(path) {
    std::string text = ReadText(path);
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(),
                                        &error);
    if (!handle_) {
        std::string reason = error ? error->message : "not an SVG file";
        if (error) g_error_free(error);
        throw std::runtime_error(path.string() + ": " + reason);
    }
    // Must come before the size is asked for, since physical units are converted with it: a width
    // of 1in becomes 96 pixels.
    rsvg_handle_set_dpi(handle_, 96);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h) || w <= 0 || h <= 0) {
        // A constructor that throws never runs the destructor, so the handle is released by hand
        // on each failure path from here on.
        g_object_unref(handle_);
        handle_ = nullptr;
        throw std::runtime_error(path.string() + ": the <svg> element needs a width and a height");
    }
    width_ = w;
    height_ = h;
    frames_ = ScanFrames(text);
    for (const std::string& id : frames_) {
        if (!rsvg_handle_has_sub(handle_, ("#" + id).c_str())) {
            g_object_unref(handle_);
            handle_ = nullptr;
            throw std::runtime_error(path.string() + ": frame \"" + id + "\" cannot be found");
        }
    }
}

SvgDocument::~SvgDocument() {
    if (handle_) g_object_unref(handle_);
}

Image SvgDocument::Render(double scale, const std::string& id) const {
    // Each side is rounded on its own, so the aspect ratio can shift slightly: 25 x 10 at scale
    // 0.5 becomes 13 x 5.
    return RenderSize(static_cast<int>(std::lround(width_ * scale)),
                      static_cast<int>(std::lround(height_ * scale)), id);
}

Image SvgDocument::RenderSize(int w, int h, const std::string& id) const {
    // A small scale can round a side to zero, as 10 * 0.04 does.
    if (w <= 0 || h <= 0) throw std::runtime_error(path_.string() + ": rendered size is empty");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    GError* error = nullptr;
    // A layer is drawn at its own place on the full canvas, which keeps frames aligned with each
    // other.
    gboolean ok =
        id.empty() ? rsvg_handle_render_document(handle_, cr, &viewport, &error)
                   : rsvg_handle_render_layer(handle_, cr, ("#" + id).c_str(), &viewport, &error);
    // The message is copied because freeing the error frees its text too.
    std::string reason = error ? error->message : "cannot be rendered";
    if (error) g_error_free(error);
    cairo_destroy(cr);
    if (!ok) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(path_.string() + (id.empty() ? "" : " #" + id) + ": " + reason);
    }
    Image out = FromCairo(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace assetbake
