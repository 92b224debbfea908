#pragma once

// The one OpenGL header of the engine: desktop GL 3.3 core through libepoxy, or OpenGL ES 3.0
// (WebGL2 in the web build, TIKO_GLES) through the platform's own header.
#ifdef TIKO_GLES
#include <GLES3/gl3.h>

// The extensions' header needs the core one before it.
#include <GLES2/gl2ext.h>
// The one call the engine makes that GLES spells differently.
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine {

// What differs between the two GL dialects the engine draws with.
class GlApi {
  public:
    // Whether the current context can run the engine; otherwise `error` says what it offers.
    static bool Sufficient(std::string& error);
    static bool HasExtension(const char* name);
    // glInvalidateFramebuffer is there (GL 4.3, the ARB extension, or any GLES 3).
    static bool CanInvalidate();
    // The first lines of every shader stage: the GLSL version and, on GLES, default precisions.
    static const char* ShaderHeader(bool fragment);
};

}  // namespace engine
