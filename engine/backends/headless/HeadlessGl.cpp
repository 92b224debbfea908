/*
 * Builds an OpenGL 3.3 core context with no window or surface through EGL, makes it current and
 * passes it to GraphicsDevice with a callback that tears it down. A device that is still ready is
 * shut down first. Until the handover a failure is cleaned up here; from then on the device owns
 * the context.
 */
#include "engine/backends/headless/HeadlessGl.h"

// With libepoxy, EGL comes from its own header only (mixing in <EGL/egl.h> clashes).
#include <epoxy/egl.h>

#include "engine/core/Log.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"

namespace engine {

bool HeadlessGl::Init(int width, int height, std::string* errorOut) {
    if (GraphicsDevice::IsReady()) GraphicsDevice::Shutdown();
    Screen::SetSize(width, height);
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Captures by reference, so it sees how far Init has got: without a display it only reports,
    // and a context is destroyed before its display is terminated.
    auto fail = [&](const std::string& message) {
        if (errorOut)
            *errorOut = message;
        else
            Log::Error("GraphicsDevice: " + message);
        if (display != EGL_NO_DISPLAY) {
            if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
            eglTerminate(display);
        }
        return false;
    };
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
    // EGL starts out bound to OpenGL ES, so without this eglCreateContext would not make a desktop
    // context.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind OpenGL");
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL 3.3 core context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail("eglMakeCurrent failed");
    std::string error;
    // The callback copies both handles because it can run long after Init has returned.
    const bool adopted = GraphicsDevice::InitCurrentContext(error, true, [display, context] {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        eglTerminate(display);
    });
    // A device that could not adopt the context has already let it go.
    if (!adopted) {
        display = EGL_NO_DISPLAY;
        return fail(error);
    }
    return true;
}

}  // namespace engine
