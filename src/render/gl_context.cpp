/*
 * Brings up an SDL window with an OpenGL 3.3 core context, trying SDL's own choice of driver first
 * and then the offscreen one. Each attempt runs in a fixed order: start video, set the context
 * attributes, open the window, create the context, make it current. With the offscreen driver,
 * drawing goes to a framebuffer object, and a non-zero fbo_ is what tells the size queries, resize
 * and readPixels to use that object instead of the window. The destructor takes everything down in
 * the reverse order.
 */
#include "render/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace render {
namespace {

// SDL reads these when it creates the window and the context, so they must be set before both.
// They also need a running video subsystem, which is why each attempt calls this after startVideo.
void setContextAttributes(int msaaSamples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

// Starts SDL video with the given driver ("" = SDL's choice). SDL reference-counts
// subsystems, so every successful call is paired with one SDL_QuitSubSystem.
bool startVideo(const char* driver) {
  // Override priority makes the hint win over a driver named in the environment. With an empty
  // name the hint is left alone, so the environment can still decide.
  if (driver[0] != '\0') SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::logWarning("GlContext: video driver \"{}\" failed: {}", driver[0] ? driver : "default",
                       SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options) {
  const char* drivers[] = {"", "offscreen"};
  // An attempt that fails must undo its own window and video start before moving on, or the next
  // driver would start on top of the old one.
  for (const char* driver : drivers) {
    if (options.offscreen && driver[0] == '\0') continue;
    if (!startVideo(driver)) continue;
    setContextAttributes(options.msaaSamples);
    const char* current = SDL_GetCurrentVideoDriver();
    // Asks SDL which driver really started, since the default choice can turn out to be the
    // offscreen one too.
    bool offscreen = current && std::strcmp(current, "offscreen") == 0;
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // Off-screen the picture goes to a framebuffer of its own, so the driver's surface is
    // a token one: at full size its colour and depth buffers would sit unused.
    const int windowWidth = offscreen ? 1 : options.width;
    const int windowHeight = offscreen ? 1 : options.height;
    if (options.resizable && !offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         windowWidth, windowHeight, flags);
    if (!window) {
      engine::logWarning("GlContext: cannot open a window with \"{}\": {}", current ? current : "?",
                         SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      engine::logWarning("GlContext: no OpenGL 3.3 core context with \"{}\": {}",
                         current ? current : "?", SDL_GetError());
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      continue;
    }
    std::unique_ptr<GlContext> result(new GlContext());
    result->window_ = window;
    result->context_ = context;
    result->offscreen_ = offscreen;
    // createTarget issues GL calls, so the context has to be current first. fbo_ is still 0 here,
    // so nothing is bound yet.
    result->makeCurrent();
    if (offscreen) result->createTarget(options.width, options.height);
    // A zero fbo_ after createTarget means the framebuffer was incomplete and has been released
    // again.
    if (offscreen && !result->fbo_) {
      // No framebuffer of its own: the picture goes to the driver's surface, so that one
      // is made again at the size asked for.
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      result->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
      result->context_ = result->window_ ? SDL_GL_CreateContext(result->window_) : nullptr;
      if (!result->context_) {
        engine::logWarning("GlContext: no {}x{} surface with \"{}\": {}", options.width, options.height,
                           current ? current : "?", SDL_GetError());
        result.reset();  // closes the window, if any, and the video subsystem
        continue;
      }
      // The second context is a new one, so it has to be made current before the swap interval and
      // glGetString below can apply to it.
      result->makeCurrent();
    }
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0) {
      // Offscreen and virtual displays refuse; the frame loop caps its own rate.
      engine::logInfo("GlContext: swap interval not supported ({})", SDL_GetError());
    }
    engine::logInfo("GlContext: {} on {} ({}), {}x{}",
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    current ? current : "?", result->width(), result->height());
    return result;
  }
  engine::logError("GlContext: no OpenGL context could be created");
  return nullptr;
}

// Also runs for a half-built object from create, where context_ or window_ may be null. GL objects
// can only be deleted while their context is current, so the target goes first, then the context,
// the window, and last the one video start that create made.
GlContext::~GlContext() {
  if (context_) {
    makeCurrent();
    releaseTarget();
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::makeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // Rebinding here sends drawing back to the offscreen target even if other code left another
  // framebuffer bound.
  if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Builds the colour and depth-stencil target and leaves it bound. Any earlier target is released
// first, so resize can call this repeatedly without leaking. Sizes are raised to at least 1, so a
// request for 0x720 gives 1x720.
void GlContext::createTarget(int width, int height) {
  releaseTarget();
  targetWidth_ = std::max(width, 1);
  targetHeight_ = std::max(height, 1);
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth_, targetHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, targetWidth_, targetHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Fall back to the driver's own surface.
    engine::logWarning("GlContext: offscreen framebuffer {}x{} incomplete", targetWidth_,
                       targetHeight_);
    releaseTarget();
  }
}

// fbo_ stands for all three objects, which are created and deleted together. Zeroing the names
// makes a second call do nothing and switches width, height and readPixels back to the window.
void GlContext::releaseTarget() {
  if (fbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
  }
  fbo_ = colour_ = depth_ = 0;
}

void GlContext::swap() {
  SDL_GL_SwapWindow(window_);
}

void GlContext::finish() {
  glFinish();
}

// The offscreen window is only a 1x1 token while a target exists, so the target's own size is the
// one to report.
int GlContext::width() const {
  if (fbo_) return targetWidth_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlContext::height() const {
  if (fbo_) return targetHeight_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// Offscreen, the target is replaced and the picture in it is lost. On screen, the size is in
// window units, so on a high-density display width() may afterwards report more pixels than were
// asked for.
void GlContext::resize(int width, int height) {
  if (fbo_) {
    createTarget(width, height);
    return;
  }
  SDL_SetWindowSize(window_, width, height);
}

void GlContext::readPixels(Image& out) const {
  int w = width(), h = height();
  out.resize(w, h);
  // Leaves the read framebuffer bound to this source. With fbo_ 0 that is the window's surface,
  // whose buffer is named GL_BACK; a framebuffer object has colour attachments instead.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadBuffer(fbo_ ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // OpenGL's rows run bottom-up; images and PNG files run top-down.
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  // Swaps rows in place from the outside in. With h = 5, rows 0 and 4 and rows 1 and 3 trade
  // places, and the middle row 2 stays.
  for (int y = 0; y < h / 2; ++y) {
    std::uint8_t* a = out.rgba.data() + static_cast<std::size_t>(y) * stride;
    std::uint8_t* b = out.rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride;
    std::swap_ranges(a, a + stride, b);
  }
}

}  // namespace render
