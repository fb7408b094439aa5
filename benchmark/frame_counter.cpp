// Loaded into morvidan-sdl with LD_PRELOAD by ./bench: counts the frames the
// window shows, whichever way it presents them, and keeps the count in the
// file named by FRAME_COUNT_FILE (rewritten at every frame).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long frames = 0;

void countFrame() {
  static const int file = [] {
    const char* name = std::getenv("FRAME_COUNT_FILE");
    return name == nullptr ? -1 : open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }();
  ++frames;
  if (file < 0) return;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%20ld\n", frames);
  if (pwrite(file, text, static_cast<size_t>(length), 0) != length) return;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_RenderPresent(void* renderer) {
  static auto real = next<void (*)(void*)>("SDL_RenderPresent");
  countFrame();
  real(renderer);
}

int SDL_UpdateWindowSurface(void* window) {
  static auto real = next<int (*)(void*)>("SDL_UpdateWindowSurface");
  countFrame();
  return real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static auto real = next<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
  countFrame();
  return real(window, rects, count);
}

void SDL_GL_SwapWindow(void* window) {
  static auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
  countFrame();
  real(window);
}

}
