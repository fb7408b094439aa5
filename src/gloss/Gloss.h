#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"

namespace morvidan {

// One text the game prints and what it means in another language. A '#' in
// the game's text stands for a number as the game prints it; each '#' of the
// caption shows the number of the same place, in order.
struct Gloss {
  std::string_view czech;
  std::string_view caption;
};

// A language's captions: every text of the game, and what the screen shows
// without a text: the lift lost or held, water breaking in, the gold sold.
struct Language {
  std::span<const Gloss> texts;
  std::string_view liftFlooded;
  std::string_view liftBuried;
  std::string_view waterUnderLift;
  std::string_view doorBarred;
  std::string_view waterBreaksIn;
  // '#': the money on the status line once the sale is done.
  std::string_view goldSold;
};

const Language& english();

// What stands on a screen, in two lines: what the screen is (the calibration,
// the field's status, the winners' table) and what it says just now (an
// event, the sale, the end of a game, the name entry, the prompt).
struct Caption {
  std::string status;
  std::string message;

  bool operator==(const Caption&) const = default;
};

// The rows a front end gives the caption.
inline constexpr int captionRows = 2;

// The caption of one screen alone.
Caption describe(const Screen& screen, const Language& language = english());

// The captions of the screens a front end shows, one after another: a
// message stands until the next one or until the screen is another screen,
// so that a text gone before anyone could read it is still told; a spring,
// whose text the game takes away at once, is told by its water.
class Captioner {
 public:
  explicit Captioner(const Language& language = english()) : language_(language) {}

  const Caption& follow(const Screen& screen);
  const Caption& caption() const { return caption_; }
  // The screen followed last is the dark half of a flashing text (the sale's
  // "$$$$$$$$", the account before a win): a front end that holds flashes
  // steady keeps the other half on show.
  bool betweenFlashes() const { return betweenFlashes_; }

 private:
  const Language& language_;
  Caption caption_;
  // The first status text found, which tells one screen from another; -1 for none.
  int page_ = -1;
  int water_ = 0;
  // The message that stands until the next one, the text it came from, and
  // the money when a sale began.
  std::string held_;
  int heldSpot_ = -1;
  std::string saleMoney_;
  bool betweenFlashes_ = false;
};

}  // namespace morvidan
