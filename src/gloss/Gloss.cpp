#include "gloss/Gloss.h"

#include <algorithm>

namespace morvidan {

namespace {

// Which screens a text is looked for on: the graphics plane of the field or a
// text screen (the start-up mode included).
enum class Shown { graphics, text, any };
enum class Line { status, message };

// Where the game prints each of its texts. A held message stands in the
// caption until the next one; the others only while they stand on the screen.
// A flashing text is printed and blanked again and again.
struct Spot {
  std::string_view czech;
  int row;
  int column;
  Shown shown;
  Line line;
  bool held;
  bool flashes = false;
};

// The status texts come first, in the order the caption reads them; the
// field's gold leads the field's status.
constexpr Spot spots[] = {
    {"CEKEJ - INICIALIZACE", 12, 30, Shown::any, Line::status, false},
    {"ZLATO: # OZS.", 1, 1, Shown::graphics, Line::status, false},
    {"PENIZE  $#", 1, 20, Shown::graphics, Line::status, false},
    {"GM $#", 2, 1, Shown::graphics, Line::status, false},
    {"BANKA:[\x04]", 2, 20, Shown::graphics, Line::status, false},
    {"TABULKA VITEZU", 6, 11, Shown::text, Line::status, false},
    {"Skore :#", 1, 1, Shown::text, Line::status, false},
    {"ZLATY VALOUN, # OZS.", 3, 2, Shown::graphics, Line::message, true},
    {"PODZEMNI PRAMEN !", 3, 2, Shown::graphics, Line::message, true},
    {"SESUV !!!", 3, 2, Shown::graphics, Line::message, true},
    {"ZTRATIL JSI SVOJE ZLATO !", 3, 2, Shown::graphics, Line::message, true},
    {"PISKOVEC, SNADNE KOPANI", 3, 2, Shown::graphics, Line::message, true},
    {"SKALA !  DALE TO NEJDE !", 3, 2, Shown::graphics, Line::message, true},
    {"C E K E J  !!!", 3, 5, Shown::graphics, Line::message, false},
    {"$$$$$$$$", 2, 10, Shown::graphics, Line::message, true, true},
    {"KONTO  $#", 1, 20, Shown::graphics, Line::message, true, true},
    {"ZBANKROTOVAL JSI  !!!", 1, 1, Shown::graphics, Line::message, true},
    {"VYHRAL JSI !!!", 3, 1, Shown::graphics, Line::message, true},
    {"TED MUZES VSE PRODAT", 13, 1, Shown::graphics, Line::message, true},
    {"VELIKE SPOLECNOSTI", 14, 1, Shown::graphics, Line::message, true},
    {"Gratuluji ! - Napis sve jmeno.", 23, 1, Shown::text, Line::message, false},
    {"KONEC HRY     Dalsi hra   (A/N): ", 23, 1, Shown::text, Line::message, false},
};

constexpr int spotOf(std::string_view czech) {
  for (int index = 0; index < static_cast<int>(std::size(spots)); ++index)
    if (spots[index].czech == czech) return index;
  return -1;
}

constexpr int fieldSpot = spotOf("ZLATO: # OZS.");
constexpr int moneySpot = spotOf("PENIZE  $#");
constexpr int saleSpot = spotOf("$$$$$$$$");
static_assert(fieldSpot >= 0 && moneySpot >= 0 && saleSpot >= 0);

// The field as the picture shows it: the lift's cage glyph on the shaft's
// first column, the miner riding in the middle one; water shows as "%".
constexpr std::uint8_t cageGlyph = 8;
constexpr std::uint8_t minerGlyph = 4;
constexpr std::uint8_t waterGlyph = '%';
constexpr int shaftColumn = 34;
constexpr int riderColumn = 35;
constexpr int cageTopRow = 3;
constexpr int shaftTopRow = 4;
constexpr int fieldLastRow = 22;
constexpr int fieldFirstRow = 5;
constexpr int fieldFirstColumn = 3;
constexpr int fieldLastColumn = 33;

// The screen's glyphs row after row, so that a text running on into the next
// row (a 40-column screen) is found as printed.
std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= Screen::rows; ++row) text += screen.rowText(row);
  return text;
}

bool isShown(Shown shown, const Screen& screen) {
  const bool graphics = screen.mode() == ScreenMode::graphics;
  return shown == Shown::any || graphics == (shown == Shown::graphics);
}

// Where the text stands in screenText: a text too long for the rest of its
// row is printed at the start of the next (the calibration's on a 40-column
// screen).
std::size_t placeOf(const Spot& spot, int columns) {
  const bool fits = spot.column - 1 + static_cast<int>(spot.czech.size()) <= columns;
  const int row = fits ? spot.row : spot.row + 1;
  const int column = fits ? spot.column : 1;
  return static_cast<std::size_t>((row - 1) * columns + column - 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as the game prints it: its sign's place (a blank or "-"), digits
// with a point and an exponent, and a blank after it. The caption takes it
// without the blanks.
std::size_t readNumber(std::string_view text, std::size_t at, std::vector<std::string>& numbers) {
  const std::size_t start = at;
  if (at < text.size() && (text[at] == ' ' || text[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < text.size()) {
    const char c = text[at];
    const bool exponentSign = (c == '+' || c == '-') && text[at - 1] == 'E';
    if (!isDigit(c) && c != '.' && c != 'E' && !exponentSign) break;
    ++at;
  }
  if (at == digits) return std::string_view::npos;
  std::string_view number = text.substr(start, at - start);
  if (number.front() == ' ') number.remove_prefix(1);
  numbers.emplace_back(number);
  if (at < text.size() && text[at] == ' ') ++at;
  return at;
}

bool matches(std::string_view text, std::size_t at, std::string_view czech, std::vector<std::string>& numbers) {
  for (char expected : czech) {
    if (expected == '#') {
      at = readNumber(text, at, numbers);
      if (at == std::string_view::npos) return false;
      continue;
    }
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
  }
  return true;
}

std::string_view captionOf(std::string_view czech, const Language& language) {
  for (const Gloss& gloss : language.texts)
    if (gloss.czech == czech) return gloss.caption;
  return {};
}

std::string filled(std::string_view caption, const std::vector<std::string>& numbers) {
  std::string text;
  std::size_t next = 0;
  for (char c : caption) {
    if (c == '#' && next < numbers.size())
      text += numbers[next++];
    else
      text += c;
  }
  return text;
}

void append(std::string& line, std::string_view words) {
  if (words.empty()) return;
  if (!line.empty()) line += ' ';
  line += words;
}

bool shows(const Screen& screen, int row, int column, std::uint8_t glyph) {
  const Cell& cell = screen.cell(row, column);
  return cell.glyph == glyph && !cell.boxed;
}

// What the shaft shows of the lift: lost when no cage stands in it; held by
// water under it or beside its door while the miner rides.
std::string_view liftState(const Screen& screen, const Language& language) {
  for (int row = cageTopRow; row <= fieldLastRow; ++row) {
    if (!shows(screen, row, shaftColumn, cageGlyph)) continue;
    if (!shows(screen, row, riderColumn, minerGlyph)) return {};
    if (shows(screen, row + 1, shaftColumn, waterGlyph)) return language.waterUnderLift;
    if (shows(screen, row, shaftColumn - 1, waterGlyph)) return language.doorBarred;
    return {};
  }
  for (int row = shaftTopRow; row <= fieldLastRow; ++row)
    if (shows(screen, row, shaftColumn, waterGlyph)) return language.liftFlooded;
  return language.liftBuried;
}

int waterCells(const Screen& screen) {
  int count = 0;
  for (int row = fieldFirstRow; row <= fieldLastRow; ++row)
    for (int column = fieldFirstColumn; column <= fieldLastColumn; ++column)
      count += shows(screen, row, column, waterGlyph) ? 1 : 0;
  return count;
}

// One screen read: its caption, which screen it is, and what the caption
// needs to follow it (the money, the message that holds).
struct Reading {
  Caption caption;
  int page = -1;
  int messageSpot = -1;
  bool held = false;
  std::string money;
};

Reading read(const Screen& screen, const Language& language) {
  Reading reading;
  const std::string text = screenText(screen);
  for (int index = 0; index < static_cast<int>(std::size(spots)); ++index) {
    const Spot& spot = spots[index];
    if (!isShown(spot.shown, screen)) continue;
    std::vector<std::string> numbers;
    if (!matches(text, placeOf(spot, screen.columns()), spot.czech, numbers)) continue;
    const std::string words = filled(captionOf(spot.czech, language), numbers);
    if (spot.line == Line::status) {
      if (reading.page < 0) reading.page = index;
      append(reading.caption.status, words);
    } else {
      if (reading.messageSpot < 0) reading.messageSpot = index;
      reading.held = reading.held || spot.held;
      append(reading.caption.message, words);
    }
    if (index == moneySpot) reading.money = numbers.front();
  }
  if (reading.page == fieldSpot) append(reading.caption.status, liftState(screen, language));
  return reading;
}

}  // namespace

Caption describe(const Screen& screen, const Language& language) { return read(screen, language).caption; }

const Caption& Captioner::follow(const Screen& screen) {
  Reading now = read(screen, language_);
  const int water = now.page == fieldSpot ? waterCells(screen) : 0;
  if (now.page != page_) {
    page_ = now.page;
    water_ = water;
    held_.clear();
    heldSpot_ = -1;
  }
  if (!now.caption.message.empty()) {
    if (now.held) {
      held_ = now.caption.message;
      heldSpot_ = now.messageSpot;
      saleMoney_ = now.money;
    } else {
      held_.clear();
      heldSpot_ = -1;
    }
  } else if (water > water_) {
    held_ = language_.waterBreaksIn;
    heldSpot_ = -1;
  } else if (heldSpot_ == saleSpot && !now.money.empty() && now.money != saleMoney_) {
    held_ = filled(language_.goldSold, {now.money});
    heldSpot_ = -1;
  }
  water_ = water;
  betweenFlashes_ = heldSpot_ >= 0 && spots[heldSpot_].flashes && now.messageSpot != heldSpot_;
  caption_.status = std::move(now.caption.status);
  caption_.message = now.caption.message.empty() ? held_ : std::move(now.caption.message);
  return caption_;
}

}  // namespace morvidan
