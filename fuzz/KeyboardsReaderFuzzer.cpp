// Feeds arbitrary bytes to the reader of keyboards.txt, from memory, builds the guide's
// keyboard of the layouts it read, and asks it everything the guide and the error keyboard
// ask: the keys of a character, the lights, the words, a full drawing and the report's
// pictures.
//
// The whole of it, every character of the first kLayoutsAsked layouts, the drawing and the
// pictures, is asked on one input in kWholeShare, chosen by the input: each costs as much
// as hundreds of readings. Every other input asks kCharactersAsked characters (chosen by
// the input) of one of its layouts (chosen by the input too, so that every layout of a
// file is asked sooner or later). Inputs run as files (a replay) are all asked the whole.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "keyboard/ErrorReport.h"
#include "keyboard/GuideDrawing.h"
#include "keyboard/KeyGuide.h"
#include "keyboard/KeyboardGeometry.h"

using namespace pellimore;

namespace {

constexpr std::uint32_t kWholeShare = 64;
constexpr std::size_t kLayoutsAsked = 2;
constexpr int kCharactersAsked = 8;

// A surface that checks every filled rectangle lies inside the guide and is not inverted.
class BoundsSurface : public DrawingSurface {
 public:
  explicit BoundsSurface(const GuideMetrics& metrics) : metrics_(metrics) {}
  void SelectTextFont(const std::string&, int) override {}
  void SelectMeasuringFont() override {}
  TextExtent GetTextExtent(std::string_view bytes) override {
    return {static_cast<int>(bytes.size()) * 7, 12};
  }
  void TextOut(int, int, std::string_view, Colour, Colour) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int, Colour) override {}
  void FillRect(const Rect& r, Colour) override {
    fuzz::Check(
        r.left >= 0 && r.top >= 0 && r.right <= metrics_.width && r.bottom <= metrics_.height,
        "a rectangle outside the guide");
  }
  Rect GetClipBox() override { return {0, 0, metrics_.width, metrics_.height}; }

 private:
  GuideMetrics metrics_;
};

void CheckBoard(const Board& board) {
  fuzz::Check(board.rows >= 0 && board.rows <= kMaxBoardRows, "too many rows");
  std::set<std::string> names;
  int perRow[kMaxBoardRows] = {};
  for (const BoardKey& key : board.keys) {
    fuzz::Check(names.insert(key.name).second, "a key name twice on a board");
    fuzz::Check(key.row >= 0 && key.row < board.rows, "a key outside the rows");
    fuzz::Check(key.width >= 1 && key.width <= kMaxKeyQuarters, "a key width out of range");
    fuzz::Check(key.lowerWidth >= 0 && key.lowerWidth <= kMaxKeyQuarters,
                "a lower width out of range");
    fuzz::Check(key.lowerWidth == 0 || key.row + 1 < board.rows, "reaching below the board");
    fuzz::Check(++perRow[key.row] <= kMaxRowKeys, "too many keys in a row");
  }
  fuzz::Check(board.WidthQuarters() <= (kMaxRowKeys + 1) * kMaxKeyQuarters, "board too wide");
}

// The same statistics for every layout: a few characters right and wrong.
const CKeyStatistics& SampleStatistics() {
  static const CKeyStatistics* const stats = [] {
    auto* made = new CKeyStatistics;
    for (int code = 0; code < kRecordedCodes; code += 7) {
      made->RecordCorrect(code, code);
      made->RecordError(code, 'a', (code * 5) % kRecordedCodes, "word");
    }
    return made;
  }();
  return *stats;
}

// Asks the guide of `keyboard` about the characters from `first` on, `step` apart.
void CheckCharacters(const GuideKeyboard& keyboard, int first, int step) {
  const int keys = static_cast<int>(keyboard.m_keys.size());
  for (int code = first; code < 256; code += step) {
    const auto ch = static_cast<unsigned char>(code);
    const GuideState state = GuideFor(keyboard, {.any = true, .ch = ch, .lineEnd = code == ' '});
    fuzz::Check(state.lights.size() == keyboard.m_keys.size(), "lights for other keys");
    const CharacterStrokes& strokes = state.strokes;
    if (strokes.made) {
      for (const KeyStroke& stroke : {strokes.dead, strokes.stroke}) {
        fuzz::Check(stroke.key < keys && stroke.shift < keys && stroke.altGr < keys,
                    "a stroke names a key that is not there");
      }
      fuzz::Check(strokes.stroke.key >= 0, "made without a key");
    } else {
      fuzz::Check(strokes.stroke.key == -1 && strokes.dead.key == -1, "keys for nothing");
    }
    fuzz::Check(!DescribeGuide(keyboard, state).empty(), "no words for the guide");
  }
}

// The drawing of the guide and the error keyboard's section of the report.
void CheckPictures(const GuideKeyboard& keyboard) {
  const GuideMetrics metrics = MeasureGuide(keyboard, kDefaultKeyUnit);
  BoundsSurface surface(metrics);
  PaintGuide(surface, keyboard, metrics, GuideFor(keyboard, {.any = true, .ch = 'a'}));
  std::string section;
  AppendErrorKeyboardSection(keyboard, SampleStatistics(), 3, section);
  for (const char c : section) {
    const auto byte = static_cast<unsigned char>(c);
    fuzz::Check((byte >= ' ' || c == '\n') && byte < 0x7F,
                "a raw control or 8-bit byte in the report section");
  }
}

GuideKeyboard BuildGuide(const CKeyboardGeometry& geometry, const LayoutKeys& layout) {
  KeyboardLayout fingers;
  fingers.m_name = layout.name;
  fingers.m_fingers = {"aqAQ", "swSW", "deDE", "frFR", "jhJH", "kiKI", "loLO", ";p:P", ""};
  GuideKeyboard keyboard = GuideKeyboard::Build(geometry, fingers);
  for (const GuideKey& key : keyboard.m_keys) {
    fuzz::Check(key.finger >= kNoFinger && key.finger < kGuideFingers, "a finger out of range");
  }
  return keyboard;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::NoteWhatIsRun(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource file = fuzz::WholeInput(data, size);
  CKeyboardGeometry geometry;
  fuzz::Check(geometry.Load(file).ok(), "a readable keyboards file is reported unreadable");

  for (const Board& board : geometry.m_boards) {
    CheckBoard(board);
  }
  for (const auto& [pair, result] : geometry.m_compose) {
    fuzz::Check(pair.first > ' ' && pair.second > ' ' && result > ' ', "a control in a dead key");
  }
  if (geometry.m_layouts.empty()) {
    return 0;
  }

  const std::uint32_t hash = fuzz::InputHash(data, size);
  const std::size_t picked = hash % geometry.m_layouts.size();
  if (fuzz::InShare(hash, kWholeShare)) {
    for (std::size_t i = 0; i < geometry.m_layouts.size() && i < kLayoutsAsked; ++i) {
      const GuideKeyboard keyboard = BuildGuide(geometry, geometry.m_layouts[i]);
      CheckCharacters(keyboard, 0, 1);
      CheckPictures(keyboard);
    }
    // The layout that the other inputs would have been asked about, so that the whole asks
    // all that a share does.
    if (picked >= kLayoutsAsked) {
      CheckCharacters(BuildGuide(geometry, geometry.m_layouts[picked]), 0, 1);
    }
    return 0;
  }
  constexpr int kStep = 256 / kCharactersAsked;
  CheckCharacters(BuildGuide(geometry, geometry.m_layouts[picked]),
                  static_cast<int>((hash >> 16) % kStep), kStep);
  return 0;
}
