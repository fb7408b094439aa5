#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/Platform.h"
#include "console/StatusLine.h"
#include "gloss/Gloss.h"
#include "picture/Layout.h"
#include "picture/Picture.h"
#include "window/Bell.h"
#include "window/QuitSignals.h"

namespace morvidan {

// No window could be opened (no display, no renderer); what() says why.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Video drivers that draw where nobody sees it (SDL's offscreen and dummy):
// refused for a player, who would play blind, allowed for tests.
enum class UnseenDrivers { refused, allowed };

// The game in a window: the screen model's own pixels at the original 4:3
// shape, the keyboard as the original keyboard buffer, the bell as a tone.
// With captions, a strip under the picture shows them.
class WindowPlatform : public Platform, public StatusLine {
 public:
  explicit WindowPlatform(FileSystem& files, UnseenDrivers unseen = UnseenDrivers::refused, bool gloss = false);
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;
  ~WindowPlatform() override;

  void present(const Screen& screen) override;
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  void wait(const Screen& screen, double seconds) override;
  void pump(const Screen& screen) override;
  double clockSeconds() override;
  void beep() override;
  FileSystem& files() override { return files_; }
  // In the window's title, after the game's name.
  void showStatus(const std::string& text) override;

  // What the window shows, for tests and diagnostics.
  // The output's pixels as the last frame drew them.
  Picture readOutput();
  Area pictureArea() const;
  // The captions' strip under the picture (empty without captions), and what it shows.
  Area stripArea() const;
  const Caption& shownCaption() const { return shownCaption_; }
  BlinkPhase shownPhase() const { return shownPhase_; }
  // Frames presented so far: a screen whose picture did not change presents none.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  Bell& bell() { return bell_; }
  SDL_Window* window() const { return window_; }

 private:
  void openWindow();
  // Everything opened, in the order it may go.
  void closeAll();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void handlePending();
  void toggleFullScreen();
  // Full screen where no window manager makes one: the window moved over the whole display and back.
  void toggleCoveringDisplay();
  // A window larger than its display would need a frame buffer of its size
  // (4 GB at X's largest) for a picture no larger than the display: it is made
  // the display's size as soon as SDL hears of the new size (an event watch).
  static int keepWithinDisplay(void* platform, SDL_Event* event);
  SDL_Rect displayBounds() const;
  // Blocks for at most the given milliseconds (-1: until an event), then handles what came.
  void waitForEvent(int milliseconds);
  // How long an idle wait may block before the picture or the bell needs attention.
  int idleMilliseconds() const;
  void show(const Screen& screen);
  // Presents the picture on show.
  void draw();
  // The picture of the screen into the texture; a hash of its pixels.
  std::size_t drawIntoTexture(const Screen& screen, BlinkPhase phase);
  // The frame into the renderer, not yet presented.
  void compose();
  // The picture's texture and its whole-number enlargement for the area.
  void ensureTextures(int width, int height, const Area& area);
  void destroyTextures();
  int stripHeight() const { return captioner_ ? captionStripHeight : 0; }

  // First made and last gone: it blocks its signals before SDL starts a thread.
  QuitSignals quitSignals_;
  FileSystem& files_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  SDL_Texture* enlarged_ = nullptr;
  int enlargedWidth_ = 0;
  int enlargedHeight_ = 0;
  // The window's place before it was moved over the whole display.
  std::optional<SDL_Rect> windowedPlace_;
  Bell bell_;
  std::deque<std::string> keys_;
  // What is on show: which screen at which version and blink phase.
  const Screen* shownScreen_ = nullptr;
  std::uint64_t shownVersion_ = 0;
  BlinkPhase shownPhase_ = BlinkPhase::visible;
  bool shownBlinking_ = false;
  // The pixels of the last frame presented, as drawIntoTexture tells them.
  std::size_t shownPixels_ = 0;
  std::optional<Captioner> captioner_;
  Caption shownCaption_;
  SDL_Texture* captionTexture_ = nullptr;
  // The window lost or resized its contents since the last frame.
  bool stale_ = true;
  std::uint64_t framesDrawn_ = 0;
};

}  // namespace morvidan
