// Checks the files that ship with Pellimore (data/config.txt, data/fingers.txt and the
// exercises) by reading them with the program's own readers, so that a broken exercise or
// layout is caught here rather than by a user halfway through a lesson.

#include <gtest/gtest.h>

#include "view/TextDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "choice/ExerciseLibrary.h"
#include "exercise/LineList.h"
#include "exercise/TypingExercise.h"
#include "platform/CodePage.h"
#include "results/Summary.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"
#include "tests/data/ShippedFiles.h"
#include "tests/support/ColourMetrics.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {

namespace {

using test_support::ReadBytes;

using test_support::ColourVision;
using test_support::ContrastRatio;
using test_support::DeltaE;
using test_support::Identifier;
using test_support::kExercisesFolder;
using test_support::kLayoutsFile;
using test_support::kSettingsFile;
using test_support::Lightness;
using test_support::SplitLines;

// The longest line the exercise reader takes in one piece, and the layouts reader.
constexpr std::size_t kExercisePiece = 255;
constexpr std::size_t kLayoutPiece = 254;

// WCAG 2 level AA for normal text.
constexpr double kReadableContrast = 4.5;
// CIE 1976 differences: colours that must never be taken for each other, colours that must
// be told apart at a glance, and a step of lightness that shows without any hue.
constexpr double kDistinctColours = 40.0;
constexpr double kTellApart = 10.0;
// Typed text and the text still to type are told apart at a glance.
constexpr double kTypedFromUntyped = 30.0;
constexpr double kLightnessStep = 10.0;

// Every shipped file is UTF-8, so that one stray Windows-1252 byte cannot make the reader
// take the whole file byte for byte and show its accents as pairs of odd characters; and
// no character may be lost to a '?' by the conversion.
void ExpectConvertsCleanly(const std::string& raw) {
  EXPECT_TRUE(IsValidUtf8(raw));
  const std::string decoded = DecodeFileText(raw);
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), '?'),
            std::count(raw.begin(), raw.end(), '?'));
}

std::string Printable(unsigned char ch) {
  return Cp1252ToUtf8(std::string(1, static_cast<char>(ch))) + " (" +
         std::to_string(static_cast<int>(ch)) + ")";
}

CKeyboardLayouts LoadShippedLayouts() {
  CKeyboardLayouts layouts;
  EXPECT_TRUE(layouts.Load(kLayoutsFile).ok());
  return layouts;
}

const KeyboardLayout* FindLayout(const CKeyboardLayouts& layouts, const std::string& name) {
  for (const KeyboardLayout& layout : layouts.m_entries) {
    if (layout.m_name == name) {
      return &layout;
    }
  }
  return nullptr;
}

// The layout an exercise is meant to be typed on: the foreign-language exercises name
// their language, everything else is English.
std::string LayoutFor(const std::string& exerciseName) {
  static const std::map<std::string, std::string> kByLanguage = {
      {"French", "French AZERTY"}, {"German", "German QWERTZ"}, {"Spanish", "Spanish QWERTY"}};
  for (const auto& [language, layout] : kByLanguage) {
    if (exerciseName.find(language) != std::string::npos) {
      return layout;
    }
  }
  return "US QWERTY";
}

// ---- Exercises -------------------------------------------------------------------------

TEST(ShippedCourse, ListsInCourseOrderWithEveryLanguage) {
  const std::vector<ExerciseEntry> entries = ListExercises(kExercisesFolder);
  // The texts that the wizard lists after the course it builds for the layout.
  ASSERT_GE(entries.size(), 10u);
  // The list sorts by name, so the course order holds only while every name starts with
  // a two-digit number and the numbers rise.
  int previous = 0;
  for (const ExerciseEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    ASSERT_GE(entry.name.size(), 3u);
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(entry.name[0])) &&
                std::isdigit(static_cast<unsigned char>(entry.name[1])) && entry.name[2] == ' ');
    const int number = std::stoi(entry.name.substr(0, 2));
    EXPECT_GT(number, previous);
    previous = number;
  }
  for (const char* language : {"French", "German", "Spanish"}) {
    int found = 0;
    for (const ExerciseEntry& entry : entries) {
      found += entry.name.find(language) != std::string::npos;
    }
    EXPECT_EQ(found, 1) << language;
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<ExerciseEntry>& info) {
  return Identifier(info.param.name);
}

class ShippedExercise : public ::testing::TestWithParam<ExerciseEntry> {};

TEST_P(ShippedExercise, HasADescriptionASeparatorLineAndText) {
  const ExerciseEntry& entry = GetParam();
  const ExerciseInfo info = ReadExerciseInfo(entry.path);
  ASSERT_TRUE(info.status.ok()) << info.status.reason();
  EXPECT_NE(info.description.find_first_not_of(" \n"), std::string::npos);
  EXPECT_GT(info.words, 0);

  // The description ends at the first '='; that must be the start of the separator line,
  // a line of '=' alone, not a stray '=' in a sentence of the description.
  const std::vector<std::string> lines = SplitLines(ReadBytes(entry.path));
  std::size_t separator = 0;
  while (separator < lines.size() && lines[separator].find('=') == std::string::npos) {
    ++separator;
  }
  ASSERT_LT(separator, lines.size());
  EXPECT_EQ(lines[separator].find_first_not_of('='), std::string::npos) << lines[separator];

  CTypingExercise exercise;
  ASSERT_TRUE(exercise.LoadExercise(entry.path).ok());
  int typeable = 0;
  for (int i = 0; i < exercise.sourceLines().GetLineCount(); ++i) {
    typeable += exercise.sourceLines().GetLineLength(i);
  }
  EXPECT_GT(typeable, 0);

  // Typed through without a slip, the exercise gives the words and characters the choice
  // counted before it: the two counts follow one rule.
  for (int line = 0; line < exercise.sourceLines().GetLineCount(); ++line) {
    for (const char ch : exercise.sourceLines().LineView(line)) {
      exercise.ProcessChar(static_cast<unsigned char>(ch));
    }
  }
  ASSERT_TRUE(exercise.finished());
  const ExerciseFigures figures = ComputeFigures(exercise);
  EXPECT_EQ(figures.wordsTyped, info.words);
  EXPECT_EQ(figures.charactersTyped, info.charactersToType);
}

TEST_P(ShippedExercise, EveryLineIsReadWholeAndHasNothingUntypeable) {
  const ExerciseEntry& entry = GetParam();
  const std::string raw = ReadBytes(entry.path);
  ExpectConvertsCleanly(raw);

  const std::string decoded = DecodeFileText(raw);
  const std::vector<std::string> all = SplitLines(decoded);
  std::size_t first = 0;
  while (first < all.size() && (all[first].empty() || all[first][0] != '=')) {
    ++first;
  }
  ASSERT_LT(first, all.size());
  const std::vector<std::string> expected(all.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                                          all.end());

  // A line over the reader's piece would be cut into two lines; the reader must give back
  // exactly the lines of the file.
  CLineList lines;
  ASSERT_TRUE(lines.ReadText(entry.path).ok());
  ASSERT_EQ(lines.GetLineCount(), static_cast<int>(expected.size()));
  int lastText = lines.GetLineCount() - 1;
  while (lastText >= 0 && lines.GetLine(lastText).empty()) {
    --lastText;
  }
  ASSERT_GE(lastText, 0);
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::string line = lines.GetLine(i);
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Cp1252ToUtf8(line));
    EXPECT_EQ(line, expected[static_cast<std::size_t>(i)]);
    EXPECT_LE(line.size(), kExercisePiece);
    EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos);
    if (line.empty()) {
      continue;
    }
    // Where another line follows, the typist presses the space bar or Enter, which types
    // a space: the line ends with exactly that one space. The last line ends with none.
    const std::size_t lastVisible = line.find_last_not_of(' ');
    if (lastVisible == std::string::npos) {
      ADD_FAILURE() << "a line of spaces only";
      continue;
    }
    EXPECT_EQ(line.size() - 1 - lastVisible, i < lastText ? 1u : 0u) << "spaces at the end";
  }
}

TEST_P(ShippedExercise, EveryCharacterIsOnItsKeyboardLayout) {
  const ExerciseEntry& entry = GetParam();
  const std::string layoutName = LayoutFor(entry.name);
  CKeyboardLayouts layouts = LoadShippedLayouts();
  const KeyboardLayout* layout = FindLayout(layouts, layoutName);
  ASSERT_NE(layout, nullptr) << layoutName;
  std::set<unsigned char> keys;
  for (const std::string& finger : layout->m_fingers) {
    keys.insert(finger.begin(), finger.end());
  }

  CLineList lines;
  ASSERT_TRUE(lines.ReadText(entry.path).ok());
  std::set<unsigned char> missing;
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    for (char ch : lines.GetLine(i)) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte != ' ' && keys.count(byte) == 0) {
        missing.insert(byte);
      }
    }
  }
  for (unsigned char byte : missing) {
    ADD_FAILURE() << Printable(byte) << " is not on " << layoutName;
  }
}

INSTANTIATE_TEST_SUITE_P(Course, ShippedExercise,
                         ::testing::ValuesIn(ListExercises(kExercisesFolder)), TestNameOf);

// ---- Keyboard layouts ------------------------------------------------------------------

const char* const kFingerLabels[kFingerLinesPerLayout] = {
    "left little", "left ring",    "left middle", "left index",
    "right index", "right middle", "right ring",  "right little"};

TEST(ShippedLayoutsFile, IsWholeBlocksOfANameAndEightLabelledFingerLines) {
  const std::string raw = ReadBytes(kLayoutsFile);
  ExpectConvertsCleanly(raw);
  std::vector<std::string> lines = SplitLines(DecodeFileText(raw));
  ASSERT_FALSE(lines.empty());
  ASSERT_TRUE(lines.back().empty()) << "the file should end with a line feed";
  lines.pop_back();
  ASSERT_EQ(lines.size() % 9, 0u);

  const CKeyboardLayouts layouts = LoadShippedLayouts();
  ASSERT_EQ(layouts.m_count, static_cast<int>(lines.size() / 9));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + Cp1252ToUtf8(line));
    // A longer line would be read as two and put every later block out of step.
    EXPECT_LT(line.size(), kLayoutPiece);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    const std::size_t finger = i % 9;
    if (finger == 0) {
      EXPECT_EQ(layouts.m_entries[i / 9].m_name, line);
      continue;
    }
    const std::string label =
        std::to_string(finger) + ":" + std::string(kFingerLabels[finger - 1]) + ":";
    ASSERT_EQ(line.substr(0, label.size()), label);
    EXPECT_EQ(layouts.m_entries[i / 9].m_fingers[finger - 1], line.substr(label.size()));
  }
}

struct LayoutCase {
  const char* name;
  // The home key of each finger, left little to right little, in Windows-1252.
  const char* homeKeys;
  // Characters that share one key, in pairs (a digit and its shifted symbol, a key and
  // what AltGr makes of it): each pair must be on one finger.
  const char* sameKey;
  // Characters of the country that the layout must hold, in Windows-1252.
  const char* national;
};

const LayoutCase kLayouts[] = {
    {"US QWERTY", "asdfjkl;", "1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?`~", ""},
    {"UK QWERTY", "asdfjkl;",
     "1!2\"3\xA3"
     "4$5%6^7&8*9(0)-_=+[{]};:'@#~\\|,<.>/?`\xAC`\xA6"
     "4\x80",
     "\xA3\x80\xAC\xA6"},
    {"US Dvorak", "aoeuhtns", "1!2@3#4$5%6^7&8*9(0)[{]}'\",<.>/?=+\\|-_;:`~", ""},
    {"Colemak", "arstneio", "1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?`~", ""},
    {"French AZERTY", "qsdfjklm",
     "&1\xE9"
     "2\"3'4(5-6\xE8"
     "7_8\xE7"
     "9\xE0"
     "0)\xB0=+^\xA8$\xA3\xF9%*\xB5<>,?;.:/!\xA7"
     "\xE9~\"#'{([-|\xE8`_\\\xE0@)]=}e\x80$\xA4",
     "\xE9\xE8\xE7\xE0\xF9\xB2\xB5\xA7\xB0\xA3\xA8\x80\xA4"},
    {"German QWERTZ", "asdfjkl\xF6",
     "1!2\"3\xA7"
     "4$5%6&7/8(9)0=\xDF?\xB4`+*#'<>,;.:-_^\xB0\xFC\xDC\xF6\xD6\xE4\xC4"
     "q@e\x80m\xB5<|2\xB2"
     "3\xB3"
     "7{8[9]0}\xDF\\+~",
     "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xA7\xB0\xB2\xB3\x80\xB4\xB5"},
    {"Spanish QWERTY", "asdfjkl\xF1",
     "1!2\"3\xB7"
     "4$5%6&7/8(9)0='?\xA1\xBF`^+*\xB4\xA8\xE7\xC7<>,;.:-_\xBA\xAA\xF1\xD1"
     "\xBA\\1|2@3#4~6\xAC`[+]\xB4{\xE7}e\x80",
     "\xF1\xD1\xE7\xC7\xA1\xBF\xBA\xAA\xB7\x80\xA8\xB4\xAC"},
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
  *out << layout.name;
}

class ShippedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ShippedLayout, StartsEachFingerOnItsHomeKey) {
  CKeyboardLayouts layouts = LoadShippedLayouts();
  const LayoutCase& expected = GetParam();
  int index = 0;
  while (index < layouts.m_count && layouts.m_entries[index].m_name != expected.name) {
    ++index;
  }
  ASSERT_LT(index, layouts.m_count) << expected.name;
  ASSERT_TRUE(layouts.Select(index));
  const KeyboardLayout& layout = layouts.m_entries[index];
  for (int finger = 0; finger < kFingerLinesPerLayout; ++finger) {
    SCOPED_TRACE(kFingerLabels[finger]);
    const auto home = static_cast<unsigned char>(expected.homeKeys[finger]);
    ASSERT_FALSE(layout.m_fingers[finger].empty());
    EXPECT_EQ(static_cast<unsigned char>(layout.m_fingers[finger][0]), home);
    EXPECT_EQ(layouts.FirstKeyOfFinger(home), home);
  }
  EXPECT_TRUE(layout.m_fingers[kFingerLinesPerLayout].empty());
}

TEST_P(ShippedLayout, PutsEveryKeyOnExactlyOneFinger) {
  const CKeyboardLayouts layouts = LoadShippedLayouts();
  const LayoutCase& expected = GetParam();
  const KeyboardLayout* layout = FindLayout(layouts, expected.name);
  ASSERT_NE(layout, nullptr) << expected.name;

  std::map<unsigned char, int> fingerOf;
  for (int finger = 0; finger < kFingerStrings; ++finger) {
    for (char ch : layout->m_fingers[finger]) {
      const auto byte = static_cast<unsigned char>(ch);
      const auto [at, inserted] = fingerOf.emplace(byte, finger);
      EXPECT_TRUE(inserted) << Printable(byte) << " is listed on finger " << at->second + 1
                            << " and again on finger " << finger + 1;
    }
  }
  EXPECT_EQ(fingerOf.count(' '), 0u) << "the space bar belongs to the thumbs";

  // Every printable ASCII character can be typed on each of these keyboards.
  for (unsigned char ch = '!'; ch <= '~'; ++ch) {
    EXPECT_EQ(fingerOf.count(ch), 1u) << Printable(ch) << " is missing";
  }
  for (const char* ch = expected.national; *ch != '\0'; ++ch) {
    EXPECT_EQ(fingerOf.count(static_cast<unsigned char>(*ch)), 1u)
        << Printable(static_cast<unsigned char>(*ch)) << " is missing";
  }

  // What one key types is struck by one finger: a letter and its capital, a digit and the
  // symbol above it.
  auto expectSameFinger = [&](unsigned char a, unsigned char b) {
    if (fingerOf.count(a) != 0 && fingerOf.count(b) != 0) {
      EXPECT_EQ(fingerOf[a], fingerOf[b]) << Printable(a) << " and " << Printable(b);
    }
  };
  for (unsigned char ch = 'a'; ch <= 'z'; ++ch) {
    expectSameFinger(ch, static_cast<unsigned char>(std::toupper(ch)));
  }
  const std::string_view pairs = expected.sameKey;
  ASSERT_EQ(pairs.size() % 2, 0u);
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    expectSameFinger(static_cast<unsigned char>(pairs[i]),
                     static_cast<unsigned char>(pairs[i + 1]));
  }
}

std::string LayoutTestName(const ::testing::TestParamInfo<LayoutCase>& info) {
  return Identifier(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Keyboards, ShippedLayout, ::testing::ValuesIn(kLayouts), LayoutTestName);

// ---- Settings --------------------------------------------------------------------------

TEST(ShippedSettings, EveryActiveLineSetsAKnownKeyAndEveryKeyIsDocumented) {
  static const std::set<std::string> kKeys = {
      "font_name",      "font_size",      "col_bgnd",     "col_srce", "col_good", "col_bad",
      "col_caret",      "cursor_shape",   "cursor_flash", "bigname",  "filename", "default_report",
      "default_course", "other_pathname", "history",      "keyboard", "theme"};
  const std::string text = ReadBytes(kSettingsFile);
  ExpectConvertsCleanly(text);
  for (const std::string& key : kKeys) {
    EXPECT_NE(text.find(key + ":"), std::string::npos) << key << " is not documented";
  }
  for (const std::string& line : SplitLines(text)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    SCOPED_TRACE(line);
    const std::size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(kKeys.count(line.substr(0, colon)), 1u);
    // The reader keeps every byte of a value up to a '#', so a comment after a value, or
    // a space around it, would end up inside a font name or a folder.
    const std::string value = line.substr(colon + 1);
    EXPECT_EQ(value.find('#'), std::string::npos);
    ASSERT_FALSE(value.empty());
    EXPECT_NE(value.front(), ' ');
    EXPECT_NE(value.back(), ' ');
  }
}

TEST(ShippedSettings, LoadsToATypingViewEveryLearnerCanRead) {
  CSettings settings;
  ASSERT_TRUE(settings.Load(kSettingsFile).ok());
  EXPECT_FALSE(settings.font_name.empty());
  EXPECT_GT(settings.font_size, 0);
  // The shipped file leaves the colours to the theme, light or dark.
  EXPECT_FALSE(settings.colours_set);
  EXPECT_EQ(settings.theme, Theme::kAuto);
  for (const ColourSet& set : {kLightColours, kDarkColours}) {
    CSettings themed = settings;
    themed.UseColourSet(set);
    SCOPED_TRACE(set.background == kLightColours.background ? "light" : "dark");
    // Colours are 0x00BBGGRR, so a red written as RGB would show blue here.
    const auto red = [](Colour c) { return static_cast<int>(c & 0xFF); };
    const auto blue = [](Colour c) { return static_cast<int>((c >> 16) & 0xFF); };
    EXPECT_GT(red(themed.col_bad), blue(themed.col_bad));

    // The text still to type, the correct keys and the wrong ones each read against the
    // background at the WCAG level for body text, and so does the caret.
    const struct {
      const char* name;
      Colour colour;
    } kText[] = {{"col_srce", themed.col_srce},
                 {"col_good", themed.col_good},
                 {"col_bad", themed.col_bad},
                 {"caret", CaretColourOn(themed.col_bgnd)}};
    for (const auto& text : kText) {
      EXPECT_GE(ContrastRatio(text.colour, themed.col_bgnd), kReadableContrast) << text.name;
    }
    // A learner with red-green colour blindness tells a correct key from a wrong one, and
    // typed text from what is still to type.
    for (const ColourVision vision :
         {ColourVision::kNormal, ColourVision::kProtanopia, ColourVision::kDeuteranopia}) {
      SCOPED_TRACE(static_cast<int>(vision));
      EXPECT_GE(DeltaE(themed.col_good, themed.col_bad, vision), kDistinctColours);
      EXPECT_GE(DeltaE(themed.col_good, themed.col_srce, vision), kTypedFromUntyped);
      EXPECT_GE(DeltaE(themed.col_bad, themed.col_srce, vision), kTellApart);
    }
    EXPECT_GE(std::abs(Lightness(themed.col_good) - Lightness(themed.col_bad)), kLightnessStep);
  }
}

// The measures that the test above relies on, at values worked out by hand.
TEST(ColourMetrics, AgreeWithWorkedValues) {
  EXPECT_NEAR(ContrastRatio(RgbColour(0, 0, 0), RgbColour(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(RgbColour(255, 255, 255), RgbColour(118, 118, 118)), 4.54, 0.01);
  // The grey-blue source colour shipped before, on the default background.
  EXPECT_NEAR(ContrastRatio(0x008C7060, 0x00DDE3E3), 3.89, 0.01);
  EXPECT_NEAR(Lightness(RgbColour(255, 255, 255)), 100.0, 1e-3);
  // The dark green and clear red shipped before: far apart for most eyes, close together
  // for a protanope, nearer for a deuteranope.
  const Colour green = 0x00286E00, red = 0x000000C8;
  EXPECT_NEAR(DeltaE(green, red, ColourVision::kNormal), 112.67, 0.05);
  EXPECT_NEAR(DeltaE(green, red, ColourVision::kProtanopia), 11.11, 0.05);
  EXPECT_NEAR(DeltaE(green, red, ColourVision::kDeuteranopia), 27.15, 0.05);
  // Neither simulation changes a grey: white and grey stay as far apart as they were.
  const Colour white = 0x00FFFFFF, grey = 0x00808080;
  for (const ColourVision vision : {ColourVision::kProtanopia, ColourVision::kDeuteranopia}) {
    EXPECT_NEAR(DeltaE(white, grey, vision), DeltaE(white, grey, ColourVision::kNormal), 0.5);
  }
}
}  // namespace
}  // namespace pellimore
