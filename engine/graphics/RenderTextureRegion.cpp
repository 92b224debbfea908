/*
 * Copies rectangles of texels between a render texture and caller memory, right away rather than
 * through a fence. Read and Write both pass through Usable, which creates the texture if needed
 * and rejects a rectangle that is not fully inside; Clip is the separate step that trims one to
 * fit.
 */
#include "engine/graphics/RenderTextureRegion.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GlObject.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTexture.h"

namespace engine {

namespace {

// Edges may touch: in a texture 100 wide, x 90 with width 10 passes and width 11 does not. Empty
// rectangles are refused too.
bool Usable(RenderTexture& texture, const RectInt& rect, const char* what) {
    if (!GlContext::alive() || (!texture.IsCreated() && !texture.Create())) {
        Log::Error(std::string("RenderTextureRegion.") + what + ": no graphics device");
        return false;
    }
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > texture.width() || rect.y + rect.height > texture.height()) {
        Log::Error(std::string("RenderTextureRegion.") + what +
                   ": the rectangle is not inside the texture");
        return false;
    }
    return true;
}

}  // namespace

// Clamps both corners, then takes the difference: at width 100, x -10 with width 30 becomes x 0
// with width 20. A rectangle wholly outside ends up with zero width or height, which Read and
// Write refuse.
RectInt RenderTextureRegion::Clip(const RenderTexture& texture, const RectInt& rect) {
    const int x0 = std::clamp(rect.x, 0, texture.width());
    const int y0 = std::clamp(rect.y, 0, texture.height());
    const int x1 = std::clamp(rect.x + rect.width, 0, texture.width());
    const int y1 = std::clamp(rect.y + rect.height, 0, texture.height());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// `pixels` needs room for width times height texels and is untouched on false. Reading into plain
// memory makes the caller wait for the GPU to finish drawing.
bool RenderTextureRegion::Read(RenderTexture& texture, const RectInt& rect, Color32* pixels) {
    if (!pixels || !Usable(texture, rect, "Read")) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, texture.glFramebuffer());
    // Pack settings are global GL state; these values make the rows lie end to end.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GraphicsDevice::RestoreTargetBinding();
    return true;
}

bool RenderTextureRegion::Write(RenderTexture& texture, const RectInt& rect,
                                const Color32* pixels) {
    if (!pixels || !Usable(texture, rect, "Write")) return false;
    // Whatever a pass bound on unit 0 stays bound: immediate-mode drawing may follow.
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture.glTexture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
    return true;
}

}  // namespace engine
