// Sprite sheets and GUI atlases (*.atlas.json): any text is a sheet whose sprites lie inside
// its texture with finite bounds, or an error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/sprites/SpriteSheet.h"

namespace {

// Checks x and y of the centre and extents only; infinity and NaN both fail.
bool Finite(const engine::Bounds& b) {
    return std::isfinite(b.center.x) && std::isfinite(b.center.y) && std::isfinite(b.extents.x) &&
           std::isfinite(b.extents.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto sheet = engine::SpriteSheet::FromJson(text, "fuzz", &error);
    if (!sheet) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Ids run upwards from 0 until GetSprite gives null, so the walk relies on ids without gaps.
    for (int id = 0; const engine::SpriteDefinition* s = sheet->GetSprite(id); ++id) {
        const auto& r = s->pixelRect;
        // The sums are made in 64 bits: x 2147483647 plus width 1 would overflow a 32-bit int.
        // Empty rectangles pass.
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 ||
            int64_t{r.x} + r.width > sheet->width() || int64_t{r.y} + r.height > sheet->height())
            std::abort();
        // Written as a negated "all in range" because NaN fails every comparison and so aborts
        // too; the opposite tests joined by "or" would let it through.
        if (!(s->uvMin.x >= 0 && s->uvMax.x <= 1 && s->uvMin.y >= 0 && s->uvMax.y <= 1))
            std::abort();
        if (!Finite(s->bounds) || !Finite(s->untrimmedBounds)) std::abort();
        if (!Finite(sheet->LargestTrimmedBounds(id))) std::abort();
    }
    for (int id = 0; const engine::SpriteClip* c = sheet->GetClip(id); ++id) {
        // The negation again makes a NaN rate abort along with zero and negative ones.
        if (!(c->fps > 0) || c->frames.empty()) std::abort();
        (void)sheet->ClipTrimmedBounds(*c);
    }
    return 0;
}
