/*
 * Runs the game's screen, keyboard and bell through one SDL window. The calls that present or wait
 * first drain SDL's events, which fill the key queue, mark the frame stale or throw ProgramExit,
 * and then go through show. That draws the screen model into a small texture and goes on only if
 * something visible changed: the texture is enlarged by whole numbers into a second one, which is
 * scaled to the picture's area, with the captions below. Textures are made on demand and may be
 * dropped at any time, as a null pointer has them made again.
 */
#include "window/WindowPlatform.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "posix/Clock.h"
#include "window/CaptionStrip.h"
#include "window/Keys.h"
#include "window/TimedWait.h"
#include "window/WindowManager.h"

namespace morvidan {

namespace {

constexpr const char* windowTitle = "morvidan";
// How often an idle wait looks whether the bell has finished.
constexpr int bellCheckMilliseconds = 50;

// Window changes after which the picture must be drawn afresh.
bool losesContents(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
  }
}

bool showsNothing(const char* driver) {
  std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy";
}

// Unless the player names a video driver, only drivers that show a window on
// a display: SDL would otherwise fall back to drawing offscreen, unseen. The
// Wayland driver is left out without a Wayland display, where it only complains.
void chooseVisibleDrivers() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return;
  bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  std::string drivers;
  // Joins the names with commas in SDL's own order, in which SDL then tries them; the hint has to
  // be set before SDL_Init to count.
  for (int k = 0; k < SDL_GetNumVideoDrivers(); ++k) {
    std::string name = SDL_GetVideoDriver(k);
    if (showsNothing(name.c_str()) || (name == "wayland" && !wayland)) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

std::string failure(const std::string& reason) { return "cannot open a window: " + reason; }
std::string sdlFailure() { return failure(SDL_GetError()); }

}  // namespace

WindowPlatform::WindowPlatform(FileSystem& files, UnseenDrivers unseen, bool gloss) : files_(files) {
  if (gloss) captioner_.emplace();
  chooseVisibleDrivers();
  // The quit signals come as events of their own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  forgiveMessagesToGoneWindows();
  try {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowUnavailable(sdlFailure());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (unseen == UnseenDrivers::refused && showsNothing(driver)) {
      throw WindowUnavailable(failure(std::string("the video driver ") + driver + " shows no window"));
    }
    openWindow();
  } catch (...) {
    // The destructor does not run for a constructor that throws, so whatever was opened is closed
    // here; closeAll copes with a window or renderer that is still null.
    closeAll();
    throw;
  }
  SDL_StartTextInput();
}

WindowPlatform::~WindowPlatform() { closeAll(); }

void WindowPlatform::closeAll() {
  // The watch goes first, since it uses the window and the renderer's end or the window's could
  // still raise events. The textures go before the renderer that owns them.
  SDL_DelEventWatch(keepWithinDisplay, this);
  destroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // Before SDL's event queue goes: no signal's event may reach it after.
  quitSignals_.stop();
  SDL_Quit();
}

void WindowPlatform::openWindow() {
  SDL_Rect desktop{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &desktop);
  int scale = windowScale(desktop.w, desktop.h, stripHeight());
  window_ = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shapeWidth * scale,
                             (shapeHeight + stripHeight()) * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw WindowUnavailable(sdlFailure());
  SDL_Rect bounds = displayBounds();
  SDL_SetWindowMaximumSize(window_, bounds.w, bounds.h);
  // Ahead of the renderer's own watch, which makes a frame buffer of the new size.
  SDL_AddEventWatch(keepWithinDisplay, this);
  // A 320x200 picture needs no graphics driver stack: SDL's software renderer
  // draws into the window's own frame buffer (unless the player names a renderer).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) throw WindowUnavailable(sdlFailure());
}

SDL_Rect WindowPlatform::displayBounds() const {
  SDL_Rect bounds{0, 0, 1024, 768};
  // A failed index is negative and becomes display 0; if the bounds cannot be had either, 1024x768
  // stays.
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds);
  return bounds;
}

void WindowPlatform::present(const Screen& screen) {
  handlePending();
  show(screen);
}

std::string WindowPlatform::takeKey() {
  handlePending();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// The key stays in the queue for takeKey. Each wake-up, be it for an event, a blink or the bell,
// shows the screen again, so that blinking goes on while the player thinks.
void WindowPlatform::waitForKey(const Screen& screen) {
  handlePending();
  show(screen);
  while (keys_.empty()) {
    waitForEvent(idleMilliseconds());
    show(screen);
  }
}

void WindowPlatform::wait(const Screen& screen, double seconds) {
  Deadline deadline = Deadline::after(seconds);
  handlePending();
  show(screen);
  for (;;) {
    // With exactly 100 ms left the margin is 2 ms plus 1 ms, so SDL may wait 97 ms; at 3 ms left
    // the margin of 2.03 ms leaves less than a whole millisecond, which gives 0, and the rest is
    // slept.
    int left = eventWaitMilliseconds(deadline.end() - Deadline::Clock::now());
    if (left == 0) break;
    int idle = idleMilliseconds();
    waitForEvent(idle < 0 ? left : std::min(idle, left));
    show(screen);
  }
  sleepUntil(deadline);
  // Takes up what came during the sleep, so that a key pressed then is already queued when the
  // caller asks.
  handlePending();
}

void WindowPlatform::pump(const Screen& screen) {
  handlePending();
  show(screen);
}

double WindowPlatform::clockSeconds() { return secondsSinceMidnight(); }

void WindowPlatform::showStatus(const std::string& text) {
  const std::string title = text.empty() ? windowTitle : std::string(windowTitle) + " - " + text;
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowPlatform::beep() { bell_.ring(); }

void WindowPlatform::handlePending() {
  // Asked before the queue, because a signal that came before SDL was ready may have left no event
  // behind.
  if (quitSignals_.requested()) throw ProgramExit{0};
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  bell_.settle();
}

void WindowPlatform::waitForEvent(int milliseconds) {
  SDL_Event event;
  int got = milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds);
  // A timeout brings no event to handle, but handlePending runs all the same, to let the bell
  // settle and to take whatever else has queued up.
  if (got != 0) handle(event);
  handlePending();
}

// The nearer of the two deadlines, or -1 when there is neither. With the bell sounding, a blink
// due in 300 ms gives 50, and one due in 20 ms gives 20.
int WindowPlatform::idleMilliseconds() const {
  int idle = -1;
  if (shownBlinking_) idle = millisecondsToNextBlink(static_cast<long long>(SDL_GetTicks64()));
  if (bell_.sounding()) idle = idle < 0 ? bellCheckMilliseconds : std::min(idle, bellCheckMilliseconds);
  return idle;
}

void WindowPlatform::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0};
    case SDL_KEYDOWN: handleKey(event.key); break;
    case SDL_TEXTINPUT: {
      // One queue entry for each byte, so that takeKey hands out typed text a character at a time.
      for (char byte : typedBytes(event.text.text)) keys_.emplace_back(1, byte);
      break;
    }
    case SDL_WINDOWEVENT:
      if (losesContents(event.window.event)) stale_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET: stale_ = true; break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device.
      destroyTextures();
      stale_ = true;
      break;
    default: break;
  }
}

void WindowPlatform::handleKey(const SDL_KeyboardEvent& key) {
  SDL_Scancode scancode = key.keysym.scancode;
  bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  // Alt+Enter never reaches the game as Enter. Repeats are swallowed too but do not toggle, or
  // holding the keys would flip the window back and forth.
  if (enter && (key.keysym.mod & KMOD_ALT) != 0) {
    if (key.repeat == 0) toggleFullScreen();
    return;
  }
  NumLock numLock = (key.keysym.mod & KMOD_NUM) != 0 ? NumLock::on : NumLock::off;
  std::string text = keyText(scancode, numLock);
  // Letters and other typed characters give an empty text here, as they come by SDL_TEXTINPUT;
  // queueing them in both places would double them.
  if (!text.empty()) keys_.push_back(std::move(text));
}

void WindowPlatform::toggleFullScreen() {
  stale_ = true;
  // A window that was moved over the display has to be moved back the same way, even if a window
  // manager has started since; hence windowedPlace_ is asked first.
  if (windowedPlace_ || !windowManagerFillsScreen(window_)) {
    toggleCoveringDisplay();
    return;
  }
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowPlatform::toggleCoveringDisplay() {
  if (windowedPlace_) {
    SDL_SetWindowSize(window_, windowedPlace_->w, windowedPlace_->h);
    SDL_SetWindowPosition(window_, windowedPlace_->x, windowedPlace_->y);
    windowedPlace_.reset();
    return;
  }
  SDL_Rect place{};
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &place.w, &place.h);
  SDL_Rect bounds = displayBounds();
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  // Having a value is also the mark that the window covers the display, which the next toggle
  // reads.
  windowedPlace_ = place;
}

// SDL calls this as the event is added to the queue, before it is polled, and ignores the result.
// On a 1920x1080 display a window of 4000x900 becomes 1920x900. The event that this resizing
// raises finds a size that fits and returns early, which ends the chain.
int WindowPlatform::keepWithinDisplay(void* platform, SDL_Event* event) {
  auto& self = *static_cast<WindowPlatform*>(platform);
  if (event->type != SDL_WINDOWEVENT) return 0;
  Uint8 change = event->window.event;
  if (change != SDL_WINDOWEVENT_SIZE_CHANGED && change != SDL_WINDOWEVENT_RESIZED) return 0;
  if (event->window.windowID != SDL_GetWindowID(self.window_)) return 0;
  SDL_Rect bounds = self.displayBounds();
  int width = event->window.data1;
  int height = event->window.data2;
  if (width <= bounds.w && height <= bounds.h) return 0;
  // The limit is set anew because the window may have moved to another display since it was
  // opened.
  SDL_SetWindowMaximumSize(self.window_, bounds.w, bounds.h);
  SDL_SetWindowSize(self.window_, std::min(width, bounds.w), std::min(height, bounds.h));
  return 0;
}

// Two filters stand before a frame. The first needs no drawing: same screen, same version, same
// blink phase and nothing stale. The second draws the texture and compares its hash with that of
// the last frame presented.
void WindowPlatform::show(const Screen& screen) {
  // The address counts as well as the version, since two screens may have the same version number.
  bool changed = &screen != shownScreen_ || screen.version() != shownVersion_;
  if (changed) shownBlinking_ = hasBlinkingCells(screen);
  const bool captionChanged = changed && captioner_ && captioner_->follow(screen) != shownCaption_;
  if (captionChanged) shownCaption_ = captioner_->caption();
  // Without blinking cells the phase is held at visible, so that the clock alone causes no
  // redrawing.
  BlinkPhase phase = shownBlinking_ ? blinkPhaseAt(static_cast<long long>(SDL_GetTicks64())) : BlinkPhase::visible;
  if (!changed && !stale_ && phase == shownPhase_) return;
  // Noted before the hash is compared: a change that leaves the pixels alone is then not drawn
  // into the texture again at the next call.
  shownScreen_ = &screen;
  shownVersion_ = screen.version();
  shownPhase_ = phase;
  const std::size_t shown = drawIntoTexture(screen, phase);
  // A change of the model that shows the same pixels (the cage drawn again
  // where it stands) is no new frame.
  if (!stale_ && !captionChanged && shown == shownPixels_) return;
  shownPixels_ = shown;
  stale_ = false;
  draw();
}

// Straight into the texture's memory, so that the picture needs no copy of
// its own: what it shows is remembered by a hash of its pixels and size.
std::size_t WindowPlatform::drawIntoTexture(const Screen& screen, BlinkPhase phase) {
  const int width = pictureWidth(screen);
  ensureTextures(width, pictureHeight, pictureArea());
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) throw WindowUnavailable(sdlFailure());
  // SDL gives the pitch in bytes, while the rows are counted in pixels.
  drawPicture(screen, phase, PixelRows{static_cast<Rgb*>(pixels), pitch / static_cast<int>(sizeof(Rgb))});
  const std::size_t hash = std::hash<std::string_view>{}(
      std::string_view(static_cast<const char*>(pixels), static_cast<std::size_t>(pitch) * pictureHeight));
  SDL_UnlockTexture(texture_);
  return hash ^ static_cast<std::size_t>(width);
}

void WindowPlatform::draw() {
  if (captioner_) {
    // Made at the first frame with captions, and again whenever destroyTextures has taken it along
    // with the others.
    if (captionTexture_ == nullptr) {
      captionTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          captionTextWidth, captionTextHeight);
      if (captionTexture_ == nullptr) throw WindowUnavailable(sdlFailure());
    }
    const Picture caption = drawCaption(shownCaption_);
    SDL_UpdateTexture(captionTexture_, nullptr, caption.pixels.data(), caption.width * static_cast<int>(sizeof(Rgb)));
  }
  compose();
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
}

void WindowPlatform::compose() {
  Area area = pictureArea();
  if (texture_ != nullptr) {
    // Passing the texture's own size keeps its pixels; only the enlargement is remade if the
    // window's size has changed the whole-number scale.
    ensureTextures(textureWidth_, textureHeight_, area);
    // Whole multiples of each pixel first, so that every row of the picture
    // is as tall as the next; then the filtered last step to the area.
    SDL_SetRenderTarget(renderer_, enlarged_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // Back to the window's output; otherwise the clearing below would wipe the enlarged picture.
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  // The borders are cleared every frame: after a resize they hold garbage.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (texture_ == nullptr) return;
  SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_RenderCopy(renderer_, enlarged_, nullptr, &target);
  if (captionTexture_ == nullptr) return;
  // Crisp at a whole multiple of the glyphs, smoothed in a strip too small for one.
  const Area text = captionTextIn(stripArea());
  // Twice the width and twice the height of the caption text count as whole; one and a half times
  // the width leaves a remainder and is smoothed.
  const bool whole = text.width % captionTextWidth == 0 && text.height == text.width / captionTextWidth * captionTextHeight;
  SDL_SetTextureScaleMode(captionTexture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_Rect strip{text.x, text.y, text.width, text.height};
  SDL_RenderCopy(renderer_, captionTexture_, nullptr, &strip);
}

// A new picture size replaces every texture, a new area only the enlargement. A 320x200 picture at
// scale 4 by 5 gets an enlargement of 1280x1000, and a resize that keeps this scale makes nothing
// new.
void WindowPlatform::ensureTextures(int width, int height, const Area& area) {
  if (texture_ == nullptr || width != textureWidth_ || height != textureHeight_) {
    destroyTextures();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) throw WindowUnavailable(sdlFailure());
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  WholeScale scale = wholeScale(width, height, area);
  if (enlarged_ != nullptr && enlargedWidth_ == width * scale.x && enlargedHeight_ == height * scale.y) return;
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  enlargedWidth_ = width * scale.x;
  enlargedHeight_ = height * scale.y;
  enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, enlargedWidth_,
                                enlargedHeight_);
  if (enlarged_ == nullptr) throw WindowUnavailable(sdlFailure());
  SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
}

void WindowPlatform::destroyTextures() {
  if (captionTexture_ != nullptr) SDL_DestroyTexture(captionTexture_);
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  // The null pointers let this run twice and tell the drawing code what to make again.
  captionTexture_ = nullptr;
  enlarged_ = nullptr;
  texture_ = nullptr;
}

Area WindowPlatform::pictureArea() const {
  int width = 0;
  int height = 0;
  // The renderer's real size: on a high-DPI display it exceeds the window's.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return fitPicture(width, height, stripHeight());
}

Area WindowPlatform::stripArea() const {
  if (!captioner_) return {};
  return stripUnder(pictureArea(), captionStripHeight);
}

Picture WindowPlatform::readOutput() {
  // Composed afresh because the renderer's buffer need not keep its contents once presented; this
  // frame is read back without being presented or counted.
  compose();
  Picture output;
  SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
  output.pixels.resize(static_cast<std::size_t>(output.width) * output.height);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, output.pixels.data(),
                       output.width * static_cast<int>(sizeof(Rgb)));
  // The format leaves the top byte unused, so it is cleared to let pixels compare by colour alone.
  for (Rgb& pixel : output.pixels) pixel &= 0xFFFFFF;
  return output;
}

}  // namespace morvidan
