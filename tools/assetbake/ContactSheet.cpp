/*
 * Draws the PNG files below a folder, or the single sprites of the sheets among them, onto one
 * labelled page. Collect loads the pictures and names them, and WriteContactSheet filters them by
 * label, lays them out in a grid and draws each one with cairo over a chequered ground. A picture
 * that cannot be read is logged and left out, while a missing folder, an empty selection or a
 * failed write makes the result false.
 */
#include "tools/assetbake/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/assetbake/Baker.h"
#include "tools/assetbake/Image.h"

namespace fs = std::filesystem;

namespace assetbake {

namespace {

// A cell with its label strip and gap takes 192 + 30 + 10 = 232 pixels down the page, and 192 + 10
// = 202 across.
constexpr int kCell = 192;
constexpr int kLabel = 30;
constexpr int kGap = 10;
constexpr int kColumns = 12;

// The label is both the printed name and the text the filter is matched against.
struct Entry {
    std::string label;
    Image image;
};

// Cairo's ARGB32 wants one native 32-bit word per pixel, alpha in the top byte, with the colours
// already multiplied by alpha, so the bytes are converted one pixel at a time. The caller owns the
// surface and must destroy it.
cairo_surface_t* ToSurface(const Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo chooses the length of a row, so rows are found by stride and not by width * 4.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            unsigned a = p[3];
            // Adding 127 rounds to the nearest value: colour 100 at alpha 130 gives 13127 / 255 =
            // 51, where plain division would give 50.
            unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                     b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo must be told that the pixels were changed behind its back, or it may go on using what
    // it had cached.
    cairo_surface_mark_dirty(s);
    return s;
}

// The clip cuts off squares that reach past the rectangle; save and restore keep it from affecting
// later drawing.
void DrawChecker(cairo_t* cr, double x, double y, double w, double h) {
    const double sq = 12;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * sq < h; ++j) {
        for (int i = 0; i * sq < w; ++i) {
            double v = ((i + j) % 2) ? 0.80 : 0.92;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * sq, y + j * sq, sq, sq);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

std::vector<Entry> Collect(const fs::path& dir, bool sprites, std::ostream& log) {
    std::vector<fs::path> pngs;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ".png") pngs.push_back(e.path());
    }
    // The folder walk has no defined order; sorting makes the page repeatable and puts picture 2
    // before picture 10.
    std::sort(pngs.begin(), pngs.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.string(), b.string());
    });
    std::vector<Entry> out;
    for (const fs::path& p : pngs) {
        std::string rel = fs::relative(p, dir).replace_extension().string();
        Image image;
        try {
            image = ReadPng(p);
        } catch (const std::exception& e) {
            log << "contact sheet: " << e.what() << "\n";
            continue;
        }
        fs::path meta = p;
        // "Cats.png" leads to "Cats.atlas.json", the pair of names the baker writes for a sheet.
        meta.replace_extension(".atlas.json");
        // In sprite mode a PNG without a description is skipped; otherwise each PNG is shown whole
        // and descriptions are not read.
        if (!sprites || !fs::exists(meta)) {
            if (!sprites) out.push_back({rel, std::move(image)});
            continue;
        }
        nlohmann::json atlas;
        try {
            std::ifstream in(meta);
            atlas = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            log << "contact sheet: " << meta.string() << ": " << e.what() << "\n";
            continue;
        }
        for (const auto& s : atlas.at("sprites")) {
            int x = s["x"], y = s["y"], w = s["width"], h = s["height"];
            int tl = s["trimLeft"], tr = s["trimRight"], tt = s["trimTop"], tb = s["trimBottom"];
            // Put the trimmed rectangle back into its untrimmed frame, as the game shows it.
            Image sprite(w + tl + tr, h + tt + tb);
            // The stored y counts from the bottom edge, so this turns it back into a row from the
            // top: in a sheet 128 high, y = 70 and h = 50 give row 128 - 70 - 50 = 8.
            int top = image.height - y - h;
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) {
                    std::copy_n(image.At(x + col, top + row), 4, sprite.At(tl + col, tt + row));
                }
            }
            out.push_back(
                {p.stem().string() + "/" + s["name"].get<std::string>(), std::move(sprite)});
        }
    }
    return out;
}

}  // namespace

bool WriteContactSheet(const fs::path& resourcesDir, const fs::path& outPng, bool sprites,
                       const std::string& filter, std::ostream& log) {
    if (!fs::is_directory(resourcesDir)) {
        log << "contact sheet: " << resourcesDir.string() << " is not a folder (bake first)\n";
        return false;
    }
    std::vector<Entry> entries = Collect(resourcesDir, sprites, log);
    // An empty filter is found in every label and so keeps all entries.
    std::erase_if(entries,
                  [&](const Entry& e) { return e.label.find(filter) == std::string::npos; });
    // Past this point there is at least one entry, so columns is at least 1 and the divisions by
    // it are valid.
    if (entries.empty()) {
        log << "contact sheet: no pictures under " << resourcesDir.string() << "\n";
        return false;
    }
    const int columns = std::min<int>(kColumns, static_cast<int>(entries.size()));
    // Rounds up, so a partly filled last row gets its space: 25 entries in 12 columns need (25 +
    // 11) / 12 = 3 rows.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    const int pageW = kGap + columns * (kCell + kGap);
    const int pageH = kGap + rows * (kCell + kLabel + kGap);
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        double cx = kGap + static_cast<double>(i % columns) * (kCell + kGap);
        double cy = kGap + static_cast<double>(i / columns) * (kCell + kLabel + kGap);
        DrawChecker(cr, cx, cy, kCell, kCell);
        // The tighter side decides, and small pictures are enlarged: 96 x 48 gets scale 2, becomes
        // 192 x 96 and is centred with 48 pixels free above and below.
        double scale = std::min(static_cast<double>(kCell) / e.image.width,
                                static_cast<double>(kCell) / e.image.height);
        double w = e.image.width * scale, h = e.image.height * scale;
        cairo_surface_t* pic = ToSurface(e.image);
        // Without save and restore, the shift and scale of each picture would add to those of the
        // one before.
        cairo_save(cr);
        cairo_translate(cr, cx + (kCell - w) / 2, cy + (kCell - h) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic, 0, 0);
        // Reduced pictures are smoothed; enlarged ones keep hard pixel edges, so single pixels can
        // be seen.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 scale < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);

        // Name, shrunk until it fits; the size goes on a second line.
        std::string size = std::to_string(e.image.width) + " x " + std::to_string(e.image.height);
        double fontSize = 12;
        cairo_text_extents_t ext;
        // Goes down from 12 in steps of 0.5 and stops at 6, where a label is drawn even if it is
        // still too wide.
        for (;; fontSize -= 0.5) {
            cairo_set_font_size(cr, fontSize);
            cairo_text_extents(cr, e.label.c_str(), &ext);
            if (ext.x_advance <= kCell || fontSize <= 6) break;
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        // Cairo places text by its baseline; 13 and 26 pixels below the picture keep both lines
        // within the kLabel strip.
        cairo_move_to(cr, cx, cy + kCell + 13);
        cairo_show_text(cr, e.label.c_str());
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
        cairo_move_to(cr, cx, cy + kCell + 26);
        cairo_show_text(cr, size.c_str());
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(page, outPng.c_str());
    // Cairo reports failure through a status and not an exception, so the page is released here
    // for both outcomes.
    cairo_surface_destroy(page);
    if (status != CAIRO_STATUS_SUCCESS) {
        log << "contact sheet: cannot write " << outPng.string() << ": "
            << cairo_status_to_string(status) << "\n";
        return false;
    }
    log << "contact sheet: " << entries.size() << " pictures in " << outPng.string() << "\n";
    return true;
}

}  // namespace assetbake
