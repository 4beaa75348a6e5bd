/*
 * Checks how lines of the form key:value change a set of default settings, first one line at a
 * time through ApplyLine and then as whole files or memory sources through Load. Each table row
 * carries a function that makes the expected change to a fresh CSettings, and Fields then compares
 * that object with the one under test, field by field. A row therefore also fails when a line
 * touches a setting it should leave alone. Further tests cover lines whose order matters, the
 * colours a theme may replace, and input that cannot be read, which must leave the defaults in
 * place.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

#include "platform/ByteSource.h"
#include "tests/support/AwkwardInput.h"
#include "tests/support/FailingSource.h"

namespace pellimore {
namespace {

using test_support::ForEachAwkwardInput;
using test_support::HasOutcome;
using test_support::ScratchFolder;
using test_support::Target;

// The tuple holds references, so it must not outlive the settings it was made from. A field that
// is not listed here is not compared by any test using this function, so a new setting has to be
// added for the tables to guard it.
auto Fields(const CSettings& s) {
  return std::tie(s.bigname, s.default_report, s.other_pathname, s.default_course, s.filename,
                  s.cursor_flash, s.cursor_shape, s.col_caret, s.col_bad, s.col_good, s.col_srce,
                  s.col_bgnd, s.font_size, s.font_name, s.history, s.keyboard, s.speech, s.sound,
                  s.practice_speed, s.practice_accuracy, s.language, s.theme, s.colours_set);
}

// A line, and what it changes in the defaults; every other field must stay as it was.
struct LineCase {
  const char* line;
  // Receives default settings and turns them into the expected ones. It is a plain function
  // pointer, so the lambdas in the rows cannot capture anything.
  void (*expect)(CSettings&);
};

// Stands both for a line that is refused and for one whose value equals the default; a row using
// it does not tell the two apart.
void Unchanged(CSettings&) {}

// Keys must match exactly from the first character, but values differ by kind. Numbers skip
// leading blanks, ignore trailing text and stop at the limit of their type, so "+90pt" gives 90
// and "99999999999" gives 2147483647. Practice values out of range are refused: speed takes 5 but
// not 4 or 201. Words skip no blanks, yet may run on, so "desktops" counts as desktop while "desk"
// does not. Colours are hexadecimal with red in the lowest byte, so "ff0000" is RgbColour(0, 0,
// 255). The caret colour alone does not turn on colours_set.
const LineCase kLines[] = {
    {"font_size:-5", [](CSettings& s) { s.font_size = 120; }},
    {"font_size: 160", [](CSettings& s) { s.font_size = 160; }},
    {"font_size:0", [](CSettings& s) { s.font_size = 0; }},
    {"font_size:+90pt", [](CSettings& s) { s.font_size = 90; }},
    {"font_size:big", Unchanged},
    {"font_size:-", Unchanged},
    {"font_size:99999999999", [](CSettings& s) { s.font_size = 2147483647; }},
    {"font_size:-99999999999", [](CSettings& s) { s.font_size = 120; }},
    {"font_name: Arial", [](CSettings& s) { s.font_name = " Arial"; }},
    {"font_name:Arial # my font", [](CSettings& s) { s.font_name = "Arial "; }},
    {"font_name:Arial\n", [](CSettings& s) { s.font_name = "Arial"; }},
    {"filename: username", Unchanged},
    {"filename:username", [](CSettings& s) { s.filename = 1; }},
    {"filename:dates", [](CSettings& s) { s.filename = 2; }},
    {"bigname:true", [](CSettings& s) { s.bigname = true; }},
    {"bigname:True", Unchanged},
    {"history:off", [](CSettings& s) { s.history = false; }},
    {"history: off", Unchanged},
    {"history:no", Unchanged},
    {"keyboard:off", [](CSettings& s) { s.keyboard = false; }},
    {"practice_speed:50", [](CSettings& s) { s.practice_speed = 50; }},
    {"practice_speed: 5 # slow", [](CSettings& s) { s.practice_speed = 5; }},
    {"practice_speed:4", Unchanged},
    {"practice_speed:201", Unchanged},
    {"practice_speed:fast", Unchanged},
    {"practice_accuracy:98", [](CSettings& s) { s.practice_accuracy = 98; }},
    {"practice_accuracy:100", [](CSettings& s) { s.practice_accuracy = 100; }},
    {"practice_accuracy:101", Unchanged},
    {"practice_accuracy:49", Unchanged},
    {"keyboard:Off", Unchanged},
    {"speech:off", [](CSettings& s) { s.speech = SpeechDetail::kOff; }},
    {"speech:key # every key", [](CSettings& s) { s.speech = SpeechDetail::kKey; }},
    {"speech:word", Unchanged},
    {"speech:loud", Unchanged},
    {"sound:on", [](CSettings& s) { s.sound = true; }},
    {"sound:yes", Unchanged},
    {"language:de", [](CSettings& s) { s.language = "de"; }},
    {"language:fr_FR.UTF-8:es#French first", [](CSettings& s) { s.language = "fr_FR.UTF-8:es"; }},
    // The space before a comment is part of the value, as for every key.
    {"language:de # German", Unchanged},
    {"language:sr@latin", [](CSettings& s) { s.language = "sr@latin"; }},
    // A space is no part of a language's name: the line chooses nothing.
    {"language: de", Unchanged},
    {"language:de fr", Unchanged},
    {"language:de/../../x", Unchanged},
    {"theme:dark", [](CSettings& s) { s.theme = Theme::kDark; }},
    {"theme:light", [](CSettings& s) { s.theme = Theme::kLight; }},
    {"theme:auto", Unchanged},
    {"theme:Dark", Unchanged},
    {"col_bgnd:ffffff # white", [](CSettings& s) { s.col_bgnd = 0xFFFFFF, s.colours_set = true; }},
    {"col_good:0x00ff00",
     [](CSettings& s) { s.col_good = RgbColour(0, 255, 0), s.colours_set = true; }},
    {"col_bad:ff0000",
     [](CSettings& s) { s.col_bad = RgbColour(0, 0, 255), s.colours_set = true; }},
    {"col_bad:0000ff",
     [](CSettings& s) { s.col_bad = RgbColour(255, 0, 0), s.colours_set = true; }},
    {"col_srce: \t0XAbC", [](CSettings& s) { s.col_srce = 0xABC, s.colours_set = true; }},
    {"col_caret:12zz", [](CSettings& s) { s.col_caret = 0x12; }},
    {"col_caret:0x", [](CSettings& s) { s.col_caret = 0; }},
    {"col_caret:123456789", [](CSettings& s) { s.col_caret = 0xFFFFFFFF; }},
    {"col_bad:red", Unchanged},
    {"col_bad:-ff", Unchanged},
    {"col_bgnd:#ffffff", Unchanged},
    {"default_report:courses", Unchanged},
    {"default_report:desktop", [](CSettings& s) { s.default_report = 2; }},
    {"default_report:other", [](CSettings& s) { s.default_report = 3; }},
    {"default_course:courses", [](CSettings& s) { s.default_course = 1; }},
    {"default_course:desktops", [](CSettings& s) { s.default_course = 2; }},
    {"default_course:otherwise", [](CSettings& s) { s.default_course = 3; }},
    {"default_course:Desktop", Unchanged},
    {"default_course:desk", Unchanged},
    {"default_course: desktop", Unchanged},
    {"cursor_flash:nothing", [](CSettings& s) { s.cursor_flash = false; }},
    {"cursor_flash:yes", Unchanged},
    {"cursor_shape:|", [](CSettings& s) { s.cursor_shape = false; }},
    {"cursor_shape: |", Unchanged},
    {"other_pathname:C:\\Reports", [](CSettings& s) { s.other_pathname = "C:\\Reports"; }},
    {"Font_name:Arial", Unchanged},
    {"font_name :Arial", Unchanged},
    {" font_name:Arial", Unchanged},
    {"#font_name:Arial", Unchanged},
    {"font_name", Unchanged},
    {":font_name:Arial", Unchanged},
    {"x:1", Unchanged},
    {"font_name:", Unchanged},
    {"font_name:#Arial", Unchanged},
    {"font_name:\n", Unchanged},
};

TEST(SettingsApplyLine, EachLineChangesOnlyWhatItsKeyAndValueSelect) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.line);
    // Each row starts from new defaults, so no row can lean on what an earlier one set.
    CSettings applied;
    applied.ApplyLine(c.line);
    CSettings expected;
    c.expect(expected);
    EXPECT_EQ(Fields(applied), Fields(expected));
  }
}

TEST(SettingsApplyLine, TheHistoryFollowsTheLastOfOffAndOn) {
  CSettings settings;
  // Off comes first so that the later on has something to turn back. History obeys both words,
  // unlike the switches in the next test.
  settings.ApplyLine("history:off");
  EXPECT_FALSE(settings.history);
  settings.ApplyLine("history:on");
  EXPECT_TRUE(settings.history);
}

TEST(SettingsApplyLine, NoWordSetsABooleanBackOnceALaterLineTriesTo) {
  CSettings settings;
  // Each key appears twice: first with the word that moves it, then with one that reads like the
  // opposite. Only the first has an effect, so bigname stays true after "bigname:false" and
  // cursor_flash stays false after "cursor_flash:yes".
  for (const char* line : {"bigname:true", "bigname:false", "cursor_flash:no", "cursor_flash:yes",
                           "cursor_shape:|", "cursor_shape:serifs"}) {
    settings.ApplyLine(line);
  }
  EXPECT_TRUE(settings.bigname);
  EXPECT_FALSE(settings.cursor_flash);
  EXPECT_FALSE(settings.cursor_shape);
}

// A whole file, and what it changes in the defaults.
struct FileCase {
  const char* name;
  std::string bytes;
  // Gives the net effect of the whole file, so a setting that is written twice appears only with
  // its last value.
  void (*expect)(CSettings&);
};

const std::string kLongName(245, 'a');  // "font_name:" and these fill a 255-byte piece

// Lines are read in pieces of at most 255 bytes, and the rest of a longer line is taken as a line
// of its own. In "LineOf256CutAfter255" that rest is "b", which has no colon and changes nothing;
// in "RestOfLongLineReadAsALine" it is "font_size:90", which counts. The byte order mark is a
// separate literal because the 'f' of font_size would otherwise be read as another digit of the
// last hexadecimal escape.
const FileCase kFiles[] = {
    {"OnlyCommentsAndBlankLines", "# settings\n\n   \n#font_size:90\n\n", Unchanged},
    {"LaterLineOverrides", "font_size:100\nfont_name:A\nfont_size:200\n",
     [](CSettings& s) { s.font_size = 200, s.font_name = "A"; }},
    {"LastLineWithoutLineFeed", "font_size:100\nfont_name:Arial",
     [](CSettings& s) { s.font_size = 100, s.font_name = "Arial"; }},
    {"LineOfExactly255", "font_name:" + kLongName + "\nfont_size:90\n",
     [](CSettings& s) { s.font_name = kLongName, s.font_size = 90; }},
    {"LineOf256CutAfter255", "font_name:" + kLongName + "b\n",
     [](CSettings& s) { s.font_name = kLongName; }},
    {"RestOfLongLineReadAsALine", "font_name:" + kLongName + "font_size:90\n",
     [](CSettings& s) { s.font_name = kLongName, s.font_size = 90; }},
    {"CarriageReturnBeforeLineFeedDropped", "font_name:Arial\r\nfont_size:90\r\n",
     [](CSettings& s) { s.font_name = "Arial", s.font_size = 90; }},
    {"Utf8ConvertedToWindows1252", "font_name:Caf\xC3\xA9\nother_pathname:\xE2\x82\xAC\n",
     [](CSettings& s) { s.font_name = "Caf\xE9", s.other_pathname = "\x80"; }},
    {"Windows1252KeptAsBytes", "font_name:Caf\xE9\n",
     [](CSettings& s) { s.font_name = "Caf\xE9"; }},
    {"ByteOrderMarkDropped",
     "\xEF\xBB\xBF"
     "font_size:90\nfont_name:Caf\xC3\xA9\n",
     [](CSettings& s) { s.font_size = 90, s.font_name = "Caf\xE9"; }},
};

// A theme gives the four text colours only where config.txt set none of them: a user's
// own background with a theme's text on it could be unreadable.
TEST(SettingsTheme, ColourSetReplacesOnlyColoursTheFileDidNotSet) {
  CSettings plain;
  // The caret is not one of the four text colours, so setting it must not keep the colour set out.
  plain.ApplyLine("col_caret:0x00FF0000");
  plain.UseColourSet(kDarkColours);
  EXPECT_EQ(plain.col_bgnd, kDarkColours.background);
  EXPECT_EQ(plain.col_srce, kDarkColours.source);
  EXPECT_EQ(plain.col_good, kDarkColours.good);
  EXPECT_EQ(plain.col_bad, kDarkColours.bad);

  CSettings own;
  // One colour of the four is enough to block the whole set, so even the three that the file left
  // alone keep their values.
  own.ApplyLine("col_bgnd:0x00FFFFFF");
  const CSettings before = own;
  own.UseColourSet(kDarkColours);
  EXPECT_EQ(Fields(own), Fields(before));

  struct Case {
    Theme theme;
    bool desktopIsDark;
    bool dark;
  };
  // The desktop's state decides only under Theme::kAuto. The rows for the other two themes give it
  // the opposite value, so following the desktop there would fail.
  const Case cases[] = {{Theme::kAuto, false, false},
                        {Theme::kAuto, true, true},
                        {Theme::kLight, true, false},
                        {Theme::kDark, false, true}};
  for (const Case& c : cases) {
    // The theme is cast because a scoped enumeration does not convert to int by itself.
    EXPECT_EQ(WantsDarkColours(c.theme, c.desktopIsDark), c.dark)
        << static_cast<int>(c.theme) << c.desktopIsDark;
  }
}

TEST(SettingsLoad, FileIsReadLinePieceByLinePiece) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    CSettings loaded;
    // A failed load ends the whole test, not just this row, because the comparison below would say
    // nothing about the reading rules.
    ASSERT_TRUE(loaded.Load(folder.Write("config.txt", c.bytes)));
    CSettings expected;
    c.expect(expected);
    EXPECT_EQ(Fields(loaded), Fields(expected));
  }
}

// Bytes in memory read as the file holding them, however short the reads; a read that
// fails part way applies no line of what was read before it.
TEST(SettingsLoad, SourceIsReadAsItsFile) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.name);
    CSettings expected;
    c.expect(expected);
    // Reads of one byte split each carriage return from its line feed, and also the byte order
    // mark and the three bytes of E2 82 AC, so these must be recognised across reads. A read of
    // 255 matches the longest line piece.
    for (const std::size_t longestRead : {1, 2, 3, 255}) {
      MemorySource source("config.txt", c.bytes, longestRead);
      CSettings loaded;
      ASSERT_TRUE(loaded.Load(source));
      EXPECT_EQ(Fields(loaded), Fields(expected)) << "reads of " << longestRead;
    }
  }
  // The first line takes 13 bytes, so 20 bytes reach into "font_name". A loader that applied lines
  // as they arrived would already have set font_size to 90.
  test_support::FailingSource broken("config.txt", "font_size:90\nfont_name:Arial\n", 20);
  CSettings loaded;
  const Status status = loaded.Load(broken);
  EXPECT_EQ(status.reason(), "config.txt: Input/output error");
  // Comparing with new defaults shows that the complete first line was not applied either.
  EXPECT_EQ(Fields(loaded), Fields(CSettings()));
}

// Awkward input: the answer the reading rules give, never a crash or a hang. Each row
// changes the defaults as the file should.
using BadCase = test_support::AwkwardCase<void (*)(CSettings&)>;

// The lengths 9 and 30 keep the bytes after an embedded NUL in the string. In the file, that NUL
// ends only its own line, so the font_size line after it still counts. In "ThreeMegabyteLine" the
// first piece gives 90, the pieces of x have no colon, and the font name after the line feed is
// still found. "FiveMegabytes" begins with a valid line that must not be applied, as the file is
// refused for its size.
const BadCase kBadInput[] = {
    {"EmptyFile", Target::kFile, "", nullptr, Unchanged},
    {"Binary", Target::kFile, std::string("\x01\xFF:\xFE\x7F\x00:\x80\n", 9), nullptr, Unchanged},
    {"NulEndsTheLine", Target::kFile, std::string("font_name:Ar\0ial\nfont_size:90\n", 30), nullptr,
     [](CSettings& s) { s.font_name = "Ar", s.font_size = 90; }},
    {"CarriageReturnsWithoutLineFeeds", Target::kFile, "font_name:Arial\rfont_size:90\r", nullptr,
     [](CSettings& s) { s.font_name = "Arial\rfont_size:90\r"; }},
    {"ThreeMegabyteLine", Target::kFile,
     "font_size:90" + std::string(3'000'000, 'x') + "\nfont_name:Arial\n", nullptr,
     [](CSettings& s) { s.font_size = 90, s.font_name = "Arial"; }},
    {"FiveMegabytes", Target::kFile, "font_size:90\n" + std::string(5'000'000, 'x'),
     "input.txt is too large (5 MB; at most 4 MB)", [](CSettings&) {}},
    {"InvalidUtf8KeptAsBytes", Target::kFile, "font_name:Caf\xC3(\n", nullptr,
     [](CSettings& s) { s.font_name = "Caf\xC3("; }},
    // Not UTF-8 after all, so the three bytes are Windows-1252 text in front of the key.
    {"ByteOrderMarkBeforeWindows1252", Target::kFile,
     "\xEF\xBB\xBF"
     "font_size:90\nfont_name:Caf\xE9\n",
     nullptr, [](CSettings& s) { s.font_name = "Caf\xE9"; }},
    {"Missing", Target::kMissing, "", "missing.txt: No such file or directory", Unchanged},
    {"Folder", Target::kFolder, "", "folder.txt: Is a directory", Unchanged},
    {"Pipe", Target::kPipe, "", "pipe.txt: not a regular file", Unchanged},
};

TEST(SettingsLoad, AwkwardInputGivesTheRulesAnswer) {
  ForEachAwkwardInput(kBadInput, [](const BadCase& c, const std::string& path) {
    CSettings loaded;
    const Status status = loaded.Load(path);
    // A null reason in the row stands for a load that must succeed; otherwise it is the text of
    // the failure.
    EXPECT_TRUE(HasOutcome(status, path, c.reason));
    CSettings expected;
    // In this table the expected value is itself a function, called on new defaults. Rows that
    // fail to load change nothing, so the comparison also proves that a failure leaves the
    // settings alone.
    c.expected(expected);
    EXPECT_EQ(Fields(loaded), Fields(expected));
  });
}

}  // namespace
}  // namespace pellimore
