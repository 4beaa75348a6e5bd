#include "course/CourseGenerator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "exercise/TypingExercise.h"
#include "keyboard/KeyGuide.h"
#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

constexpr std::size_t kDescriptionWidth = 72;
// The text of a lesson is made in three parts, each up to its share of the whole.
constexpr std::size_t kDrillCharacters = 330;
constexpr std::size_t kWordCharacters = 900;
constexpr std::size_t kPhraseCharacters = 1250;
// Only the most common words are weighed when the letters' order is chosen: the rest
// change the order little and cost most of the time.
constexpr std::size_t kWeighedWords = 8000;
// Words of a lesson: those with a new character, and a few without for rhythm.
constexpr std::size_t kWordsWithNew = 100;
constexpr std::size_t kWordsWithout = 40;
// An accented letter is taught when it is at least this share (1/N) of the language's
// letters; a rarer one (é in English) only appears in a few borrowed words.
constexpr std::uint64_t kAccentShare = 2000;
// Index fingers reach their neighbours most easily: a letter of theirs counts this much
// more when the order is chosen.
constexpr double kIndexBonus = 1.25;
constexpr std::size_t kPairPartners = 5;

bool IsDigit(unsigned char ch) {
  return ch >= '0' && ch <= '9';
}
bool IsIndexFinger(int finger) {
  return finger == 3 || finger == 4;
}

// How a character is made: the keys to press (with their Shift and AltGr), the finger.
struct CharacterKeys {
  bool made = false;
  std::vector<int> keys;
  int finger = kNoFinger;
  CharacterStrokes strokes;
};

// Key identities for a layout without keys in keyboards.txt: each character is its own
// key, a capital is its small letter's key with the Shift of the other hand.
constexpr int kOwnKeyBase = 1000;
constexpr int kOwnLeftShift = 2000;
constexpr int kOwnRightShift = 2001;

class KeyModel {
 public:
  KeyModel(const GuideKeyboard& keyboard, const KeyboardLayout& fingers)
      : keyboard_(keyboard), fingers_(fingers) {
    for (int code = ' '; code < kByteValues; ++code) {
      const auto ch = static_cast<unsigned char>(code);
      if (code == 0x7F) {
        continue;
      }
      chars_[ch] = keyboard.HasKeys() ? FromBoard(ch) : FromFingers(ch);
    }
  }

  const CharacterKeys& Of(unsigned char ch) const { return chars_[ch]; }

  // The home character of the finger that strikes `ch`, or 0.
  unsigned char HomeOf(unsigned char ch) const {
    const int finger = chars_[ch].finger;
    if (finger < 0 || finger >= kFingerLinesPerLayout) {
      return 0;
    }
    const std::string& keys = fingers_.m_fingers[static_cast<std::size_t>(finger)];
    return keys.empty() ? 0 : static_cast<unsigned char>(keys[0]);
  }

  // The row of the key that makes `ch` on the board, or -1.
  int RowOf(unsigned char ch) const {
    const int key = chars_[ch].strokes.stroke.key;
    return key >= 0 ? keyboard_.m_keys[static_cast<std::size_t>(key)].place.row : -1;
  }

  // The Shift key a capital is struck with: left (0), right (1), or -1 for none.
  int ShiftSideOf(unsigned char ch) const {
    const CharacterKeys& keys = chars_[ch];
    if (!keyboard_.HasKeys()) {
      if (std::find(keys.keys.begin(), keys.keys.end(), kOwnLeftShift) != keys.keys.end()) {
        return 0;
      }
      return std::find(keys.keys.begin(), keys.keys.end(), kOwnRightShift) != keys.keys.end() ? 1
                                                                                              : -1;
    }
    const int shift = keys.strokes.stroke.shift;
    if (shift < 0) {
      return -1;
    }
    return keyboard_.m_keys[static_cast<std::size_t>(shift)].role == KeyRole::kLeftShift ? 0 : 1;
  }

  bool NeedsModifier(unsigned char ch) const {
    const CharacterStrokes& s = chars_[ch].strokes;
    return s.dead.key >= 0 || s.stroke.shift >= 0 || s.stroke.altGr >= 0;
  }

 private:
  CharacterKeys FromBoard(unsigned char ch) const {
    CharacterKeys made;
    made.strokes = keyboard_.StrokesFor(ch);
    made.made = made.strokes.made;
    made.finger = keyboard_.FingerOf(ch);
    if (!made.made) {
      return made;
    }
    for (const KeyStroke& stroke : {made.strokes.dead, made.strokes.stroke}) {
      for (const int key : {stroke.key, stroke.shift, stroke.altGr}) {
        if (key >= 0) {
          made.keys.push_back(key);
        }
      }
    }
    return made;
  }

  CharacterKeys FromFingers(unsigned char ch) const {
    CharacterKeys made;
    if (ch == ' ') {
      made.made = true;
      made.finger = kThumb;
      made.keys.push_back(kOwnKeyBase + ' ');
      return made;
    }
    for (int finger = 0; finger < kFingerLinesPerLayout; ++finger) {
      if (fingers_.m_fingers[static_cast<std::size_t>(finger)].find(static_cast<char>(ch)) !=
          std::string::npos) {
        made.made = true;
        made.finger = finger;
        break;
      }
    }
    if (!made.made) {
      return made;
    }
    const unsigned char small = Cp1252SmallLetter(ch);
    made.keys.push_back(kOwnKeyBase + small);
    if (small != ch) {
      made.keys.push_back(made.finger >= kFirstRightFinger ? kOwnLeftShift : kOwnRightShift);
    }
    return made;
  }

  const GuideKeyboard& keyboard_;
  const KeyboardLayout& fingers_;
  std::array<CharacterKeys, kByteValues> chars_{};
};

// Sets of characters as 256 bits, to test a word against the characters taught at once.
struct CharBits {
  std::array<std::uint64_t, 4> bits{};
  void Add(unsigned char ch) { bits[ch >> 6] |= std::uint64_t{1} << (ch & 63); }
  bool Has(unsigned char ch) const { return (bits[ch >> 6] >> (ch & 63)) & 1; }
  bool Within(const CharBits& other) const {
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if ((bits[i] & ~other.bits[i]) != 0) {
        return false;
      }
    }
    return true;
  }
  bool Meets(const CharBits& other) const {
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if ((bits[i] & other.bits[i]) != 0) {
        return true;
      }
    }
    return false;
  }
};

CharBits BitsOf(std::string_view text) {
  CharBits bits;
  for (const char c : text) {
    bits.Add(static_cast<unsigned char>(c));
  }
  return bits;
}

CharBits BitsOf(const std::set<unsigned char>& chars) {
  CharBits bits;
  for (const unsigned char ch : chars) {
    bits.Add(ch);
  }
  return bits;
}

enum class StageKind { kHome, kLetters, kCapitals, kAccents, kDigits, kSymbols, kReview };

struct Stage {
  StageKind kind;
  std::vector<unsigned char> chars;
  int shiftSide = -1;  // for capitals: the Shift that is new
};

// The words of a language with their characters, in rank order.
struct WordTable {
  std::vector<CharBits> bits;
  explicit WordTable(const LanguageData& language) {
    bits.reserve(language.words.size());
    for (const std::string& word : language.words) {
      bits.push_back(BitsOf(word));
    }
  }
};

// Chooses the order of the letters after the home keys: each next letter is the one that
// makes the most (rank-weighted) common words typeable with the letters before it.
std::vector<Stage> LetterStages(const KeyModel& model, const LanguageData& language,
                                const WordTable& table, std::set<unsigned char> taught) {
  std::vector<unsigned char> remaining;
  for (unsigned char ch = 'a'; ch <= 'z'; ++ch) {
    if (model.Of(ch).made && taught.count(ch) == 0) {
      remaining.push_back(ch);
    }
  }
  std::uint64_t total = 0;
  for (const std::uint64_t count : language.letterCounts) {
    total += count;
  }
  const std::size_t weighed = std::min(kWeighedWords, table.bits.size());
  std::vector<Stage> stages;
  while (!remaining.empty()) {
    Stage stage{StageKind::kLetters, {}, -1};
    while (stage.chars.size() < kMostNewCharacters && !remaining.empty()) {
      const CharBits known = BitsOf(taught);
      double bestScore = -1;
      std::size_t best = 0;
      for (std::size_t i = 0; i < remaining.size(); ++i) {
        CharBits with = known;
        with.Add(remaining[i]);
        double gain = 0;
        for (std::size_t w = 0; w < weighed; ++w) {
          if (table.bits[w].Within(with) && !table.bits[w].Within(known)) {
            gain += 1.0 / static_cast<double>(w + 1);
          }
        }
        const double share = total > 0 ? static_cast<double>(language.letterCounts[remaining[i]]) /
                                             static_cast<double>(total)
                                       : 0.0;
        double score = gain + share * 0.05;
        if (IsIndexFinger(model.Of(remaining[i]).finger)) {
          score *= kIndexBonus;
        }
        if (score > bestScore) {
          bestScore = score;
          best = i;
        }
      }
      stage.chars.push_back(remaining[best]);
      taught.insert(remaining[best]);
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    stages.push_back(std::move(stage));
  }
  return stages;
}

// The number of keys before `key` in its row.
int PlaceInRow(const GuideKeyboard& keyboard, int key) {
  const BoardKey& place = keyboard.m_keys[static_cast<std::size_t>(key)].place;
  int before = 0;
  for (const GuideKey& other : keyboard.m_keys) {
    if (other.place.row == place.row && other.place.left < place.left) {
      ++before;
    }
  }
  return before;
}

// The digits, index fingers first and the keys nearest the home keys before the others,
// two a lesson, one of each hand where it can be.
std::vector<Stage> DigitStages(const KeyModel& model, const GuideKeyboard& keyboard) {
  struct Ranked {
    unsigned char ch;
    double rank;
  };
  std::vector<Ranked> digits;
  for (unsigned char ch = '0'; ch <= '9'; ++ch) {
    const CharacterKeys& keys = model.Of(ch);
    if (!keys.made || keys.finger < 0 || keys.finger >= kFingerLinesPerLayout) {
      continue;
    }
    const double fingerDistance =
        keys.finger < kFirstRightFinger ? 3 - keys.finger : keys.finger - 4;
    // How far the key stands from above the finger's home key, counted in keys of the row
    // (the rows are staggered, so their positions in quarter units would mislead).
    double reach = 0;
    const unsigned char home = model.HomeOf(ch);
    const int key = keys.strokes.stroke.key;
    const int homeKey = home != 0 ? model.Of(home).strokes.stroke.key : -1;
    if (key >= 0 && homeKey >= 0) {
      reach = std::abs(PlaceInRow(keyboard, key) - PlaceInRow(keyboard, homeKey));
    }
    digits.push_back(
        {ch, fingerDistance * 10 + reach + (keys.finger < kFirstRightFinger ? 0 : 0.5)});
  }
  std::stable_sort(digits.begin(), digits.end(),
                   [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
  std::vector<Stage> stages;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    Stage stage{StageKind::kDigits, {digits[i].ch}, -1};
    if (i + 1 < digits.size()) {
      stage.chars.push_back(digits[i + 1].ch);
    }
    stages.push_back(std::move(stage));
  }
  return stages;
}

// Punctuation of running text first, then the layout's other symbols: those of the plain
// and Shift levels, and of AltGr those a typist needs (ASCII and a few currency signs).
std::vector<Stage> SymbolStages(const KeyModel& model, const std::set<unsigned char>& taught) {
  static constexpr std::string_view kFirst = ",.;:?!'\"-()/";
  static constexpr std::string_view kAltGrWanted = "\x80\xA3\xA7";  // € £ §
  std::vector<unsigned char> symbols;
  auto wanted = [&](unsigned char ch) {
    const CharacterKeys& keys = model.Of(ch);
    if (!keys.made || taught.count(ch) != 0 || ch == ' ' || IsDigit(ch) ||
        std::find(symbols.begin(), symbols.end(), ch) != symbols.end()) {
      return false;
    }
    // Letters are taught as letters or not at all: a symbol lesson holds none (Ÿ, š).
    if ((IsWordChar(ch) && ch != '\'') || Cp1252Capital(ch) != 0 || Cp1252SmallLetter(ch) != ch) {
      return false;
    }
    const bool altGr = keys.strokes.stroke.altGr >= 0 || keys.strokes.dead.altGr >= 0;
    return ch < 0x80 || !altGr ||
           kAltGrWanted.find(static_cast<char>(ch)) != std::string_view::npos;
  };
  for (const char c : kFirst) {
    if (wanted(static_cast<unsigned char>(c))) {
      symbols.push_back(static_cast<unsigned char>(c));
    }
  }
  // The rest: plain before Shift before AltGr, then by byte.
  std::vector<std::pair<int, unsigned char>> rest;
  for (int code = '!'; code < kByteValues; ++code) {
    const auto ch = static_cast<unsigned char>(code);
    if (!wanted(ch)) {
      continue;
    }
    const CharacterStrokes& s = model.Of(ch).strokes;
    const int level =
        (s.stroke.altGr >= 0 ? 2 : 0) + (s.stroke.shift >= 0 ? 1 : 0) + (s.dead.key >= 0 ? 4 : 0);
    rest.emplace_back(level, ch);
  }
  std::stable_sort(rest.begin(), rest.end());
  for (const auto& [level, ch] : rest) {
    symbols.push_back(ch);
  }
  std::vector<Stage> stages;
  for (std::size_t i = 0; i < symbols.size(); i += kMostNewCharacters) {
    Stage stage{StageKind::kSymbols, {}, -1};
    for (std::size_t j = i; j < symbols.size() && j < i + kMostNewCharacters; ++j) {
      stage.chars.push_back(symbols[j]);
    }
    stages.push_back(std::move(stage));
  }
  return stages;
}

std::vector<Stage> PlanStages(const KeyModel& model, const GuideKeyboard& keyboard,
                              const KeyboardLayout& fingers, const LanguageData& language,
                              const WordTable& table) {
  std::vector<Stage> stages;
  std::set<unsigned char> taught = {' '};
  Stage home{StageKind::kHome, {}, -1};
  for (const unsigned char ch : HomeCharacters(fingers)) {
    if (model.Of(ch).made) {
      home.chars.push_back(ch);
    }
  }
  taught.insert(home.chars.begin(), home.chars.end());
  stages.push_back(home);

  for (Stage& stage : LetterStages(model, language, table, taught)) {
    taught.insert(stage.chars.begin(), stage.chars.end());
    stages.push_back(std::move(stage));
  }

  // Capitals: the left Shift for the right hand's letters first, then the right Shift.
  for (const int side : {0, 1}) {
    Stage stage{StageKind::kCapitals, {}, side};
    for (unsigned char ch = 'A'; ch <= 'Z'; ++ch) {
      if (model.Of(ch).made && model.ShiftSideOf(ch) == side &&
          taught.count(Cp1252SmallLetter(ch)) != 0) {
        stage.chars.push_back(ch);
      }
    }
    if (!stage.chars.empty()) {
      taught.insert(stage.chars.begin(), stage.chars.end());
      stages.push_back(std::move(stage));
    }
  }

  // The language's own letters beyond a-z, most frequent first, where the layout makes them.
  std::uint64_t total = 0;
  for (const std::uint64_t count : language.letterCounts) {
    total += count;
  }
  std::vector<unsigned char> accents;
  for (const unsigned char ch : language.LettersByFrequency()) {
    if (ch >= 0x80 && Cp1252SmallLetter(ch) == ch && model.Of(ch).made &&
        language.letterCounts[ch] * kAccentShare >= total && taught.count(ch) == 0) {
      accents.push_back(ch);
    }
  }
  for (std::size_t i = 0; i < accents.size(); i += kMostNewCharacters) {
    Stage stage{StageKind::kAccents, {}, -1};
    for (std::size_t j = i; j < accents.size() && j < i + kMostNewCharacters; ++j) {
      stage.chars.push_back(accents[j]);
    }
    taught.insert(stage.chars.begin(), stage.chars.end());
    stages.push_back(std::move(stage));
  }

  for (Stage& stage : DigitStages(model, keyboard)) {
    taught.insert(stage.chars.begin(), stage.chars.end());
    stages.push_back(std::move(stage));
  }
  for (Stage& stage : SymbolStages(model, taught)) {
    taught.insert(stage.chars.begin(), stage.chars.end());
    stages.push_back(std::move(stage));
  }
  stages.push_back({StageKind::kReview, {}, -1});
  return stages;
}

// A lesson's words in the user's language, as Windows-1252 bytes like the rest of the lesson.
std::string LessonWords(const char* text) {
  return TranslateCp1252(text);
}

std::string LessonWordsIn(const char* context, const char* text) {
  return Utf8ToCp1252(TranslateIn(context, text));
}

// `format` (to translate) filled in with Windows-1252 `values`, in Windows-1252.
std::string LessonWordsWith(const char* format, std::initializer_list<std::string> values) {
  std::vector<std::string> utf8;
  for (const std::string& value : values) {
    utf8.push_back(Cp1252ToUtf8(value));
  }
  std::string filled = Translate(format);
  switch (utf8.size()) {
    case 1:
      filled = FillIn(filled, {utf8[0]});
      break;
    case 2:
      filled = FillIn(filled, {utf8[0], utf8[1]});
      break;
    case 3:
      filled = FillIn(filled, {utf8[0], utf8[1], utf8[2]});
      break;
    default:
      filled = FillIn(filled, {utf8[0], utf8[1], utf8[2], utf8[3]});
      break;
  }
  return Utf8ToCp1252(filled);
}

// How a character is written in a title or a list of keys: itself, or its name where a
// file name or a description could not hold it. `words` gives the name in the language
// wanted: the title of the file name stays English, the title shown is translated.
template <typename Language>
std::string TitleWord(unsigned char ch, Language words) {
  switch (ch) {
    case '=':
      return words(N_("equals"));
    case '/':
      return words(N_("slash"));
    default:
      return std::string(1, static_cast<char>(ch));
  }
}

std::string KeyWord(unsigned char ch) {
  switch (ch) {
    case ' ':
      return LessonWords(N_("the space bar"));
    case '=':
      return LessonWords(N_("the equals sign"));
    default:
      return std::string(1, static_cast<char>(ch));
  }
}

// The characters for a title, which is also a file name: no slash.
template <typename Language>
std::string TitleKeys(const std::vector<unsigned char>& chars, Language words) {
  std::string joined;
  for (const unsigned char ch : chars) {
    joined += (joined.empty() ? "" : " ") + TitleWord(ch, words);
  }
  return joined;
}

std::string JoinKeys(const std::vector<unsigned char>& chars) {
  std::string joined;
  for (const unsigned char ch : chars) {
    joined += (joined.empty() ? "" : " ") + KeyWord(ch);
  }
  return joined;
}

// "a-z", "A-Z" and "0-9" where a whole range is used, single characters otherwise.
std::string KeysUsed(const std::set<unsigned char>& used) {
  std::string out;
  auto add = [&](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
  std::set<unsigned char> rest = used;
  rest.erase(' ');
  for (const auto& [first, last] :
       {std::pair{'a', 'z'}, std::pair{'A', 'Z'}, std::pair{'0', '9'}}) {
    bool whole = true;
    for (char c = first; c <= last; ++c) {
      whole = whole && rest.count(static_cast<unsigned char>(c)) != 0;
    }
    if (whole) {
      for (char c = first; c <= last; ++c) {
        rest.erase(static_cast<unsigned char>(c));
      }
    }
    std::vector<unsigned char> range;
    for (const unsigned char ch : rest) {
      if (ch >= static_cast<unsigned char>(first) && ch <= static_cast<unsigned char>(last)) {
        range.push_back(ch);
      }
    }
    if (whole) {
      add(std::string(1, first) + "-" + std::string(1, last));
    }
    for (const unsigned char ch : range) {
      add(KeyWord(ch));
      rest.erase(ch);
    }
  }
  for (const unsigned char ch : rest) {
    add(KeyWord(ch));
  }
  return out.empty() ? LessonWords(N_("the space bar."))
                     // TRANSLATORS: %s lists the keys of a lesson; the space bar closes the list.
                     : LessonWordsWith(N_("%s and the space bar."), {out});
}

void Wrap(const std::string& paragraph, std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) {
      end = paragraph.size();
    }
    const std::string word = paragraph.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > kDescriptionWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
}

// Lays items out as lines: items joined by one space, each line at most kCourseLineLength
// with the space that joins it to the next.
class TextBuilder {
 public:
  explicit TextBuilder(std::vector<std::string>& lines) : lines_(lines) {}

  std::size_t Length() const { return length_ + current_.size(); }

  // Whether the item would start with the word or drill that the text ends with.
  bool Repeats(const std::string& item) const {
    const std::size_t space = item.find(' ');
    const std::string_view first = std::string_view(item).substr(0, space);
    const std::size_t last = last_.rfind(' ');
    const std::string_view end = last == std::string::npos
                                     ? std::string_view(last_)
                                     : std::string_view(last_).substr(last + 1);
    return first == end;
  }

  // Adds an item unless it would take the text past `limit`; false when it did not.
  bool Add(const std::string& item, std::size_t limit) {
    if (item.empty() || item.size() + 1 > kCourseLineLength) {
      return false;
    }
    const bool fits =
        current_.empty() || current_.size() + 1 + item.size() + 1 <= kCourseLineLength;
    const std::size_t added = item.size() + 1;
    if (Length() + added > limit) {
      return false;
    }
    if (!fits) {
      EndLine();
    }
    current_ += (current_.empty() ? "" : " ") + item;
    last_ = item;
    return true;
  }

  void EndLine() {
    if (!current_.empty()) {
      lines_.push_back(current_ + " ");
      length_ += current_.size() + 1;
      current_.clear();
    }
  }

 private:
  std::vector<std::string>& lines_;
  std::string current_;
  std::string last_;
  std::size_t length_ = 0;
};

class LessonMaker {
 public:
  LessonMaker(const KeyModel& model, const LanguageData& language, const WordTable& table,
              const KeyboardLayout& fingers)
      : model_(model), language_(language), table_(table) {
    for (const unsigned char ch : HomeCharacters(fingers)) {
      homes_.Add(ch);
    }
  }

  CourseLesson Make(const Stage& stage, const std::set<unsigned char>& before,
                    const KeyboardLayout& fingers, int number, int count) {
    CourseLesson lesson;
    lesson.newChars = stage.chars;
    lesson.taught = before;
    lesson.taught.insert(stage.chars.begin(), stage.chars.end());
    taught_ = BitsOf(lesson.taught);
    fresh_ = CharBits{};
    for (const unsigned char ch : stage.chars) {
      fresh_.Add(ch);
    }
    stage_ = &stage;
    lesson.title = Title(stage, [](const char* text) { return TranslateCp1252(text); });
    lesson.fileTitle = Title(stage, [](const char* text) { return std::string(text); });

    TextBuilder text(lesson.lines);
    if (stage.kind != StageKind::kReview) {
      Drills(stage, lesson, text, kDrillCharacters);
      text.EndLine();
    }
    lesson.drillLines = lesson.lines.size();
    const std::vector<std::string> words = Words(stage);
    AddCycling(text, WordItems(stage, words), kWordCharacters);
    text.EndLine();
    AddPhrases(text, words,
               stage.kind == StageKind::kReview ? kMostLessonCharacters : kPhraseCharacters);
    // A lesson of few words (the first, on some layouts) makes up its length with them,
    // then with more drills.
    if (text.Length() < kLeastLessonCharacters) {
      AddCycling(text, WordItems(stage, words), kLeastLessonCharacters + 60);
    }
    text.EndLine();
    if (text.Length() < kLeastLessonCharacters && stage.kind != StageKind::kReview) {
      std::vector<std::string> extra;
      TextBuilder more(extra);
      const std::size_t short_ = kLeastLessonCharacters - text.Length() + 60;
      Runs(stage, more, short_ / 2);
      more.EndLine();
      Drills(stage, lesson, more, short_ - more.Length());
      more.EndLine();
      lesson.lines.insert(lesson.lines.begin() + static_cast<std::ptrdiff_t>(lesson.drillLines),
                          extra.begin(), extra.end());
      lesson.drillLines += extra.size();
    }
    if (!lesson.lines.empty()) {
      lesson.lines.back().pop_back();  // the last line is joined to nothing
    }
    lesson.description = Describe(stage, lesson, fingers, number, count);
    return lesson;
  }

 private:
  bool Typeable(std::string_view text) const { return BitsOf(text).Within(taught_); }
  bool HasNew(std::string_view text) const { return BitsOf(text).Meets(fresh_); }

  template <typename Language>
  std::string Title(const Stage& stage, Language words) const {
    const std::string keys = TitleKeys(stage.chars, words);
    switch (stage.kind) {
      case StageKind::kHome:
        // TRANSLATORS: a lesson's title, listed in the start wizard; no slash: the English title
        // names the lesson's file.
        return words(N_("Home keys: ")) + keys;
      case StageKind::kLetters:
        return words(N_("Letters: ")) + keys;
      case StageKind::kCapitals:
        return stage.shiftSide == 0 ? words(N_("Capitals: the left Shift"))
                                    : words(N_("Capitals: the right Shift"));
      case StageKind::kAccents:
        return words(N_("Accents: ")) + keys;
      case StageKind::kDigits:
        return words(N_("Digits: ")) + keys;
      case StageKind::kSymbols:
        return words(N_("Symbols: ")) + keys;
      case StageKind::kReview:
        return words(N_("Review: phrases with every key"));
    }
    return {};
  }

  // The known characters that go best with `ch`: most often beside it in the language.
  std::vector<unsigned char> Partners(unsigned char ch,
                                      const std::set<unsigned char>& known) const {
    const unsigned char small = Cp1252SmallLetter(ch);
    std::vector<std::pair<std::uint64_t, unsigned char>> ranked;
    for (const unsigned char other : known) {
      // Partners are small letters and the home keys: a capital is practised beside small
      // letters, as it stands in a word.
      const bool smallLetter = IsWordChar(other) && Cp1252SmallLetter(other) == other;
      if (other == ' ' || other == ch || (!smallLetter && !homes_.Has(other))) {
        continue;
      }
      const unsigned char o = Cp1252SmallLetter(other);
      ranked.emplace_back(language_.PairCount(small, o) + language_.PairCount(o, small), other);
    }
    // Most often beside it first; among equals (a symbol beside nothing), the home keys.
    std::stable_sort(ranked.begin(), ranked.end(), [this](const auto& a, const auto& b) {
      if (a.first != b.first) {
        return a.first > b.first;
      }
      return homes_.Has(a.second) && !homes_.Has(b.second);
    });
    std::vector<unsigned char> partners;
    for (std::size_t i = 0; i < ranked.size() && partners.size() < kPairPartners; ++i) {
      partners.push_back(ranked[i].second);
    }
    return partners;
  }

  void Drills(const Stage& stage, const CourseLesson& lesson, TextBuilder& text,
              std::size_t budget) const {
    const std::size_t limit = text.Length() + budget;
    // Each new key on its own, and from the home key of its finger and back.
    for (const unsigned char ch : stage.chars) {
      const std::string key(1, static_cast<char>(ch));
      const unsigned char home = model_.HomeOf(ch);
      // A capital goes with its own small letter, another key with its finger's home key.
      const unsigned char small = Cp1252SmallLetter(ch);
      const unsigned char from = small != ch ? small : home;
      const bool reach = from != 0 && from != ch && lesson.taught.count(from) != 0;
      const std::string there = reach ? std::string(1, static_cast<char>(from)) + key +
                                            std::string(1, static_cast<char>(from))
                                      : key + key;
      for (int i = 0; i < 2; ++i) {
        text.Add(key + key + key, limit);
        text.Add(there, limit);
      }
    }
    text.EndLine();
    // Pairs and triples with the keys already known (for the first lesson, each other).
    std::set<unsigned char> known = lesson.taught;
    for (int round = 0; round < 3; ++round) {
      for (const unsigned char ch : stage.chars) {
        const std::string key(1, static_cast<char>(ch));
        const std::vector<unsigned char> partners = Partners(ch, known);
        for (std::size_t i = 0; i < partners.size(); ++i) {
          const std::string k(1, static_cast<char>(partners[i]));
          const std::string next(1, static_cast<char>(partners[(i + 1) % partners.size()]));
          if (round == 0) {
            text.Add(key + k, limit);
            text.Add(k + key, limit);
          } else if (round == 1) {
            text.Add(k + key + next, limit);
          } else {
            text.Add(key + k + key, limit);
          }
        }
      }
      text.EndLine();
    }
  }

  // Runs of four new keys, along the keys and back ("qsdf fdsq"), for a lesson that has
  // few words to make up its length with.
  static void Runs(const Stage& stage, TextBuilder& text, std::size_t budget) {
    const std::size_t count = stage.chars.size();
    if (count < 2) {
      return;
    }
    const std::size_t limit = text.Length() + budget;
    for (std::size_t round = 0; round < 2; ++round) {
      for (std::size_t first = 0; first < count; ++first) {
        std::string run;
        for (std::size_t i = 0; i < 4; ++i) {
          run += static_cast<char>(stage.chars[(first + i * (round + 1)) % count]);
        }
        std::string back(run.rbegin(), run.rend());
        text.Add(run, limit);
        if (back != run) {
          text.Add(back, limit);
        }
      }
      text.EndLine();
    }
  }

  // The words of the lesson, most common first: those with a new character, then a few
  // without, each written as this stage writes it.
  std::vector<std::string> Words(const Stage& stage) const {
    std::vector<std::string> withNew;
    std::vector<std::string> without;
    const bool capitals = stage.kind == StageKind::kCapitals;
    for (std::size_t i = 0; i < language_.words.size(); ++i) {
      if (withNew.size() >= kWordsWithNew && without.size() >= kWordsWithout) {
        break;
      }
      // Most words are not typeable yet: their characters' bits say so without a copy.
      if (!capitals && !table_.bits[i].Within(taught_)) {
        continue;
      }
      std::string word = language_.words[i];
      if (stage.kind == StageKind::kCapitals) {
        const unsigned char capital = Cp1252Capital(static_cast<unsigned char>(word[0]));
        if (capital != 0) {
          word[0] = static_cast<char>(capital);
        }
      }
      if (!Typeable(word)) {
        continue;
      }
      if (HasNew(word)) {
        if (withNew.size() < kWordsWithNew) {
          withNew.push_back(word);
        }
      } else if (without.size() < kWordsWithout) {
        without.push_back(word);
      }
    }
    // One word without a new character after every two with one.
    std::vector<std::string> words;
    std::size_t old = 0;
    for (std::size_t i = 0; i < withNew.size(); ++i) {
      words.push_back(withNew[i]);
      if (i % 2 == 1 && old < without.size()) {
        words.push_back(without[old++]);
      }
    }
    if (withNew.empty() || stage.kind == StageKind::kDigits || stage.kind == StageKind::kSymbols ||
        stage.kind == StageKind::kReview) {
      while (old < without.size()) {
        words.push_back(without[old++]);
      }
    }
    return words;
  }

  // What the word part of a stage types: the words themselves, or for digits and symbols
  // the words with the new characters around them.
  std::vector<std::string> WordItems(const Stage& stage,
                                     const std::vector<std::string>& words) const {
    if (stage.kind != StageKind::kDigits && stage.kind != StageKind::kSymbols) {
      return words;
    }
    std::vector<std::string> items;
    std::uint32_t seed = 7;
    auto next = [&seed]() {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) & 0x7FFF;
    };
    std::vector<unsigned char> digits;
    for (unsigned char ch = '0'; ch <= '9'; ++ch) {
      if (taught_.Has(ch)) {
        digits.push_back(ch);
      }
    }
    for (std::size_t i = 0; i < std::max<std::size_t>(words.size(), 24); ++i) {
      const std::string word = words.empty() ? std::string() : words[i % words.size()];
      const unsigned char ch = stage.chars[i % stage.chars.size()];
      std::string item;
      if (stage.kind == StageKind::kDigits) {
        // A number of two to four digits, one of them new at least.
        const std::size_t length = 2 + next() % 3;
        item = std::string(1, static_cast<char>(ch));
        while (item.size() < length) {
          item += static_cast<char>(digits[next() % digits.size()]);
        }
        std::rotate(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(next() % item.size()),
                    item.end());
        if (!word.empty()) {
          items.push_back(word);
        }
      } else {
        item = WithSymbol(ch, word, words.empty() ? word : words[(i + 1) % words.size()]);
      }
      if (!item.empty() && Typeable(item)) {
        items.push_back(item);
      }
    }
    return items;
  }

  std::string WithSymbol(unsigned char ch, const std::string& word,
                         const std::string& other) const {
    static constexpr std::string_view kAfter = ",.;:?!%\xB0\xB2\xB3";   // ° ² ³
    static constexpr std::string_view kJoins = "-/_+*&|\\~^`\xB4\xA8";  // ´ ¨
    static constexpr std::array<std::pair<char, char>, 9> kPairs = {{{'(', ')'},
                                                                     {'[', ']'},
                                                                     {'{', '}'},
                                                                     {'<', '>'},
                                                                     {'"', '"'},
                                                                     {'\'', '\''},
                                                                     {'\xAB', '\xBB'},
                                                                     {'\xBF', '?'},
                                                                     {'\xA1', '!'}}};
    const char c = static_cast<char>(ch);
    if (word.empty()) {
      return std::string(3, c);
    }
    for (const auto& [open, close] : kPairs) {
      if ((c == open || c == close) && taught_.Has(static_cast<unsigned char>(open)) &&
          taught_.Has(static_cast<unsigned char>(close))) {
        return std::string(1, open) + word + std::string(1, close);
      }
    }
    if (kAfter.find(c) != std::string_view::npos) {
      return word + c;
    }
    if (kJoins.find(c) != std::string_view::npos) {
      return word + c + other;
    }
    return c + word;
  }

  void AddCycling(TextBuilder& text, const std::vector<std::string>& items,
                  std::size_t limit) const {
    if (items.empty()) {
      return;
    }
    for (std::size_t i = 0; text.Length() < limit; ++i) {
      const std::string& item = items[i % items.size()];
      if (text.Repeats(item)) {
        // A single item would repeat itself: one pass is all it gets.
        if (items.size() == 1) {
          return;
        }
        continue;
      }
      if (!text.Add(item, limit)) {
        return;
      }
      if (i > items.size() * 8) {
        return;
      }
    }
  }

  // The language's phrases that use only the keys taught, those with a new key first; with
  // none, phrases of three of the lesson's words.
  void AddPhrases(TextBuilder& text, const std::vector<std::string>& words,
                  std::size_t limit) const {
    std::vector<std::string> phrases;
    std::vector<std::string> others;
    for (const std::string& phrase : language_.phrases) {
      if (Typeable(phrase) && phrase.size() + 1 < kCourseLineLength) {
        (HasNew(phrase) || stage_->kind == StageKind::kReview ? phrases : others).push_back(phrase);
      }
    }
    phrases.insert(phrases.end(), others.begin(), others.end());
    if (phrases.empty() && words.size() >= 3) {
      for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
        phrases.push_back(words[i] + " " + words[i + 1] + " " + words[i + 2]);
      }
    }
    for (const std::string& phrase : phrases) {
      if (text.Length() >= limit) {
        break;
      }
      if (!text.Repeats(phrase)) {
        text.Add(phrase, limit);
      }
    }
  }

  // The finger that strikes `ch`, as the subject of a sentence ("The left index finger").
  std::string FingerSubject(unsigned char ch) const {
    static constexpr std::array<const char*, kGuideFingers> kSubjects = {
        // TRANSLATORS: the finger that strikes a key, at the start of a sentence in a lesson's
        // description ("The left index finger strikes f").
        NC_("finger striking", "The left little finger"),
        NC_("finger striking", "The left ring finger"),
        NC_("finger striking", "The left middle finger"),
        NC_("finger striking", "The left index finger"),
        NC_("finger striking", "The right index finger"),
        NC_("finger striking", "The right middle finger"),
        NC_("finger striking", "The right ring finger"),
        NC_("finger striking", "The right little finger"),
        NC_("finger striking", "The thumb")};
    const int finger = model_.Of(ch).finger;
    return finger >= 0 && finger < kGuideFingers
               ? LessonWordsIn("finger striking", kSubjects[static_cast<std::size_t>(finger)])
               : LessonWordsIn("finger striking",
                               NC_("finger striking", "A finger of your choice"));
  }

  // The finger that strikes `ch`, after "struck with".
  std::string FingerStriking(unsigned char ch) const {
    static constexpr std::array<const char*, kGuideFingers> kObjects = {
        // TRANSLATORS: the finger that strikes a key, as the end of "..., then e, struck with
        // the left middle finger."
        NC_("struck with", "the left little finger"),
        NC_("struck with", "the left ring finger"),
        NC_("struck with", "the left middle finger"),
        NC_("struck with", "the left index finger"),
        NC_("struck with", "the right index finger"),
        NC_("struck with", "the right middle finger"),
        NC_("struck with", "the right ring finger"),
        NC_("struck with", "the right little finger"),
        NC_("struck with", "the thumb")};
    const int finger = model_.Of(ch).finger;
    return finger >= 0 && finger < kGuideFingers
               ? LessonWordsIn("struck with", kObjects[static_cast<std::size_t>(finger)])
               : LessonWordsIn("struck with", NC_("struck with", "a finger of your choice"));
  }

  // One sentence on how each new character is made.
  std::string HowToStrike(unsigned char ch) const {
    const CharacterKeys& keys = model_.Of(ch);
    const CharacterStrokes& s = keys.strokes;
    const std::string name = KeyWord(ch);
    if (s.dead.key >= 0) {
      std::string deadKey = KeyWord(s.deadChar);
      if (s.dead.shift >= 0) {
        deadKey = LessonWordsWith(N_("%s with Shift"), {deadKey});
      }
      if (s.dead.altGr >= 0) {
        deadKey = LessonWordsWith(N_("%s with AltGr"), {deadKey});
      }
      // TRANSLATORS: how a character made with a dead key is typed: %1$s the character,
      // %2$s the dead key (with its modifiers), %3$s the key struck after it, %4$s the
      // finger ("the left middle finger").
      return LessonWordsWith(N_("%s takes two strokes: the dead key %s, then %s, struck with %s."),
                             {name, deadKey, KeyWord(s.baseChar), FingerStriking(ch)});
    }
    // TRANSLATORS: %1$s is a finger ("The left index finger"), %2$s the key it strikes; the
    // clauses below follow, each after a comma, then a full stop.
    std::string sentence = LessonWordsWith(N_("%s strikes %s"), {FingerSubject(ch), name});
    const unsigned char home = model_.HomeOf(ch);
    const int row = model_.RowOf(ch);
    const int homeRow = home != 0 ? model_.RowOf(home) : -1;
    if (home == ch) {
      sentence += LessonWords(N_(", its home key"));
    } else if (row >= 0 && homeRow >= 0 && home != 0) {
      sentence += row < homeRow ? LessonWordsWith(N_(", reaching up from %s"), {KeyWord(home)})
                  : row > homeRow
                      ? LessonWordsWith(N_(", reaching down from %s"), {KeyWord(home)})
                      : LessonWordsWith(N_(", reaching sideways from %s"), {KeyWord(home)});
    }
    if (s.stroke.shift >= 0) {
      sentence += LessonWords(N_(", with Shift"));
    }
    if (s.stroke.altGr >= 0) {
      sentence += LessonWords(N_(", with AltGr held by the right thumb"));
    }
    return sentence + ".";
  }

  std::vector<std::string> Describe(const Stage& stage, const CourseLesson& lesson,
                                    const KeyboardLayout& fingers, int number, int count) const {
    std::vector<std::string> out;
    const std::string course =
        // TRANSLATORS: the start of a lesson's description: %1$s its number, %2$s the number of
        // lessons, %3$s the keyboard layout, %4$s the language of its words ("French"); what
        // the lesson teaches follows.
        LessonWordsWith(N_("Lesson %s of %s of the %s course in %s: "),
                        {std::to_string(number), std::to_string(count), fingers.m_name,
                         LanguageDisplayName(language_.name, LanguageNameUse::kInSentence)});
    std::string intro;
    std::string how;
    switch (stage.kind) {
      case StageKind::kHome: {
        const std::vector<unsigned char> home = HomeCharacters(fingers);
        const auto middle =
            home.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, home.size()));
        const std::vector<unsigned char> left(home.begin(), middle);
        const std::vector<unsigned char> right(middle, home.end());
        intro = course + LessonWords(N_("the home keys."));
        how = LessonWordsWith(
            // TRANSLATORS: %1$s are the home keys of the left hand, %2$s those of the right.
            N_("Rest the fingers of your left hand on %s and those of your right hand on %s with "
               "both thumbs over the space bar. At the end of each line press the space bar (or "
               "Enter) to go on to the next, as between two words. Type slowly and evenly; speed "
               "comes later, on its own."),
            {JoinKeys(left), JoinKeys(right)});
        break;
      }
      case StageKind::kCapitals:
        intro = course +
                (stage.shiftSide == 0
                     ? LessonWords(
                           N_("capitals with the left Shift, for the letters of the right hand."))
                     : LessonWords(
                           N_("capitals with the right Shift, for the letters of the left hand.")));
        how = LessonWordsWith(
            // TRANSLATORS: %s are the capitals of the lesson.
            N_("A capital is the letter's own key with Shift held down by the little "
               "finger of the other hand: %s. Press Shift, strike the letter, release "
               "Shift before the next key."),
            {JoinKeys(stage.chars)});
        break;
      case StageKind::kReview:
        intro = course + LessonWords(N_("phrases and sentences with every key taught."));
        how = LessonWords(
            N_("Nothing new: type the phrases evenly, with the capitals and punctuation as they "
               "stand."));
        break;
      default: {
        intro = course + LessonWordsWith(N_("new keys %s."), {JoinKeys(stage.chars)});
        for (const unsigned char ch : stage.chars) {
          how += (how.empty() ? "" : " ") + HowToStrike(ch);
        }
        how += " " + LessonWords(
                         N_("Keep the other fingers on their home keys, and come straight back."));
        break;
      }
    }
    Wrap(intro, out);
    out.emplace_back();
    Wrap(how, out);
    out.emplace_back();
    std::string newKeys;
    if (stage.kind == StageKind::kHome) {
      // TRANSLATORS: the keys a lesson adds, after "New keys: ".
      newKeys = LessonWordsWith(N_("%s and the space bar"), {JoinKeys(stage.chars)});
    } else if (stage.kind == StageKind::kCapitals) {
      newKeys = stage.shiftSide == 0 ? LessonWords(N_("the left Shift"))
                                     : LessonWords(N_("the right Shift"));
    } else if (stage.kind == StageKind::kReview) {
      newKeys = LessonWordsIn("new keys", NC_("new keys", "none"));
    } else {
      newKeys = JoinKeys(stage.chars);
    }
    Wrap(LessonWordsWith(N_("New keys: %s"), {newKeys}), out);
    out.emplace_back();
    std::set<unsigned char> used;
    for (const std::string& line : lesson.lines) {
      used.insert(line.begin(), line.end());
    }
    Wrap(LessonWordsWith(N_("Keys used: %s"), {KeysUsed(used)}), out);
    return out;
  }

  const KeyModel& model_;
  const LanguageData& language_;
  const WordTable& table_;
  CharBits homes_;
  const Stage* stage_ = nullptr;
  CharBits taught_;
  CharBits fresh_;
};

}  // namespace

std::size_t CourseLesson::TextLength() const {
  std::size_t length = 0;
  for (const std::string& line : lines) {
    length += line.size();
  }
  return length;
}

std::string CourseLesson::FileText() const {
  std::string text;
  for (const std::string& line : description) {
    text += line + "\n";
  }
  text += "========================================\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size()) {
      text += "\n";
    }
  }
  return text;
}

std::string CourseLesson::FileName(int number) const {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d ", number);
  return prefix + fileTitle + ".txt";
}

std::string DefaultLanguageCode(const std::string& layoutName) {
  struct Named {
    std::string_view word;
    const char* code;
  };
  static constexpr Named kNamed[] = {
      {"French", "fr"}, {"German", "de"}, {"Spanish", "es"}, {"UK", "en-GB"}, {"British", "en-GB"}};
  for (const Named& named : kNamed) {
    const std::size_t at = layoutName.find(named.word);
    const std::size_t end = at + named.word.size();
    // A whole word of the name: "UK QWERTY", not "UKRAINIAN".
    if (at != std::string::npos && (at == 0 || layoutName[at - 1] == ' ') &&
        (end == layoutName.size() || layoutName[end] == ' ')) {
      return named.code;
    }
  }
  return "en-US";
}

std::vector<unsigned char> HomeCharacters(const KeyboardLayout& fingers) {
  std::vector<unsigned char> home;
  for (int finger = 0; finger < kFingerLinesPerLayout; ++finger) {
    const std::string& keys = fingers.m_fingers[static_cast<std::size_t>(finger)];
    if (!keys.empty() && keys[0] != ' ' &&
        std::find(home.begin(), home.end(), static_cast<unsigned char>(keys[0])) == home.end()) {
      home.push_back(static_cast<unsigned char>(keys[0]));
    }
  }
  return home;
}

Course GenerateCourse(const GuideKeyboard& keyboard, const KeyboardLayout& fingers,
                      const LanguageData& language) {
  Course course;
  course.layoutName = fingers.m_name;
  course.languageCode = language.code;
  const KeyModel model(keyboard, fingers);
  const WordTable table(language);
  const std::vector<Stage> stages = PlanStages(model, keyboard, fingers, language, table);
  LessonMaker maker(model, language, table, fingers);
  std::set<unsigned char> taught = {' '};
  const int count = static_cast<int>(stages.size());
  for (std::size_t i = 0; i < stages.size(); ++i) {
    CourseLesson lesson = maker.Make(stages[i], taught, fingers, static_cast<int>(i) + 1, count);
    taught = lesson.taught;
    course.lessons.push_back(std::move(lesson));
  }
  return course;
}

}  // namespace pellimore
