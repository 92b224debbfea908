/*
 * Answers the questions on which desktop GL and GLES differ, with one set of function bodies per
 * dialect, chosen at compile time by TIKO_GLES. The GLES half asks the context through glGetString
 * and glGetStringi; the desktop half asks libepoxy. Except for the constant answers, the results
 * describe the current context, so one must be current before the call.
 */
#include "engine/graphics/GlApi.h"

#include <cstring>

namespace engine {

#ifdef TIKO_GLES

bool GlApi::Sufficient(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // "OpenGL ES 3.0 (WebGL 2.0 ...)": any ES 3 context runs the engine.
    if (version && std::strstr(version, "OpenGL ES 3")) return true;
    // glGetString returns null on failure, and a std::string cannot be built from null, so that
    // case reads "nothing".
    error = std::string("OpenGL ES 3 (WebGL 2) is needed; the context offers ") +
            (version ? version : "nothing");
    return false;
}

bool GlApi::HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        // Whole names are compared, so a name that merely begins like another does not match.
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        // WebGL lists its extensions without the GL_ prefix.
        if (e && (std::strcmp(e, name) == 0 ||
                  (std::strncmp(name, "GL_", 3) == 0 && std::strcmp(e, name + 3) == 0)))
            return true;
    }
    return false;
}

bool GlApi::CanInvalidate() {
    return true;
}

const char* GlApi::ShaderHeader(bool fragment) {
    return fragment ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      "precision highp sampler2D;\n"
                    : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

#else

bool GlApi::Sufficient(std::string& error) {
    const int version = epoxy_gl_version();
    // epoxy packs the version as major times 10 plus minor: 3.3 is 33, and 21 is reported below as
    // "2.1".
    if (version >= 33) return true;
    error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return false;
}

bool GlApi::HasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}

bool GlApi::CanInvalidate() {
    return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
}

const char* GlApi::ShaderHeader(bool) {
    return "#version 330 core\n";
}

#endif

}  // namespace engine
