/*
 * Manages the GL texture, framebuffer and optional depth buffer behind a drawable surface, and
 * remembers which surface is the current target. Size and depth are plain numbers until Create
 * turns them into GL objects; SetActive, UploadRows and Bind call it themselves when needed.
 * Create and UploadRows put back the texture binding they disturb, and framebuffer changes are
 * undone through GraphicsDevice. Release and the destructor first drop the surface as current
 * target, so the shared pointer does not outlive what it names.
 */
#include "engine/graphics/RenderTexture.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GraphicsDevice.h"

namespace engine {
namespace {
// Not an owner: whoever holds the surface keeps it alive, and the destructor resets this pointer.
RenderTexture* g_active = nullptr;
}

// Bad arguments are logged and replaced, so the object is usable anyway: 0 x 50 becomes 1 x 50,
// and a depth of 20 becomes 24.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    if (width < 1 || height < 1) Log::Error("RenderTexture: size must be at least 1 x 1");
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        Log::Warning("RenderTexture: depth " + std::to_string(depth) +
                     " is not 0, 16, 24 or 32; using 24");
        depth_ = 24;
    }
    wrap_ = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    if (g_active == this) SetActive(nullptr);
}

void RenderTexture::SetSize(int width, int height) {
    if (IsCreated()) {
        Log::Error("RenderTexture: cannot resize a created render texture; release it first");
        return;
    }
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// The framebuffer stands for the whole GPU side: Create makes it after the colour texture and
// releases everything if it turns out incomplete.
bool RenderTexture::IsCreated() const {
    return fbo_.valid();
}

bool RenderTexture::Create() {
    if (IsCreated()) return true;
    if (!GlContext::alive()) {
        Log::Error("RenderTexture.Create: no graphics device");
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width_ > maxSize || height_ > maxSize) {
        Log::Error("RenderTexture.Create: " + std::to_string(width_) + " x " +
                   std::to_string(height_) + " is larger than the device allows");
        return false;
    }
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The binding query answers for the active unit, so the unit is saved first, then unit 0
    // selected, then its texture read; the restore below runs the other way round.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    color_ = GlTexture(GenTexture());
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    ApplySampler(false);
    fbo_ = GlFramebuffer(GenFramebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
    if (depth_ > 0) {
        depthBuffer_ = GlRenderbuffer(GenRenderbuffer());
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_.id());
        GLenum fmt = depth_ == 16   ? GL_DEPTH_COMPONENT16
                     : depth_ == 24 ? GL_DEPTH_COMPONENT24
                                    : GL_DEPTH_COMPONENT32F;
        glRenderbufferStorage(GL_RENDERBUFFER, fmt, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_.id());
    }
    // Must be asked while fbo_ is still bound, since the check concerns the current framebuffer;
    // RestoreTargetBinding comes after it.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
    GraphicsDevice::RestoreTargetBinding();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTexture.Create: the framebuffer is incomplete");
        Release();
        return false;
    }
    return true;
}

void RenderTexture::Release() {
    // Drawing is sent back to the screen before the framebuffer goes. Size, depth and format stay,
    // so a later Create can rebuild the surface.
    if (g_active == this) SetActive(nullptr);
    fbo_ = GlFramebuffer();
    depthBuffer_ = GlRenderbuffer();
    color_ = GlTexture();
}

void RenderTexture::DiscardContents() {
    if (!IsCreated()) return;
    if (GlApi::CanInvalidate()) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
        const GLenum withDepth[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        // The count leaves out the second entry when there is no depth buffer.
        glInvalidateFramebuffer(GL_FRAMEBUFFER, depth_ > 0 ? 2 : 1, withDepth);
        GraphicsDevice::RestoreTargetBinding();
    }
}

// The range is checked before anything is created. With a height of 100, y 96 takes 4 rows but not
// 5. Rows not uploaded to a newly made surface stay undefined.
bool RenderTexture::UploadRows(int y, int rows, const Color32* texels) {
    if (!texels || y < 0 || rows <= 0 || y + rows > height_) {
        Log::Error("RenderTexture.UploadRows: the rows are outside the surface");
        return false;
    }
    if (!IsCreated() && !Create()) return false;
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(active));
    return true;
}

RenderTexture* RenderTexture::active() {
    return g_active;
}

// A target that cannot be created falls back to null, the screen. Without a live context only the
// pointer changes.
void RenderTexture::SetActive(RenderTexture* target) {
    if (target && !target->IsCreated() && !target->Create()) target = nullptr;
    g_active = target;
    if (GlContext::alive()) GraphicsDevice::BindActiveTarget(true);
}

// Unlike UploadRows, this leaves the unit active and the texture bound, which is its purpose; a
// pending sampler change is applied once the texture is bound.
bool RenderTexture::Bind(int unit) {
    if (!IsCreated() && !Create()) return false;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, color_.id());
    if (samplerDirty_) ApplySampler(false);
    return true;
}

}  // namespace engine
