#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/TmuxSession.h"

namespace pellimore::test_support {
namespace {

namespace fs = std::filesystem;

// The program in the language given, with the catalogues beside it as the build puts them,
// on 80 x 24.
::testing::AssertionResult StartIn(TmuxSession& session, const std::string& language) {
  fs::copy(PELLIMORE_LOCALE_FOLDER, session.appFolder() / "locale", fs::copy_options::recursive);
  // The program waits for the window to have its size, so that it draws its first screen
  // at 80 x 24 rather than redrawing after a resize it may not have seen yet.
  const fs::path sized = session.root() / "sized";
  if (!session.Start("while [ ! -e '" + sized.string() +
                     "' ]; do sleep 0.05; done; LANGUAGE=" + language + " " + session.program())) {
    return ::testing::AssertionFailure() << "the terminal did not start";
  }
  session.Resize(80, 24);
  std::ofstream(sized).put('\n');
  return ::testing::AssertionSuccess();
}

// Chooses "Short", types a mistake and ends at once on the end screen.
::testing::AssertionResult TypeShortAndEnd(TmuxSession& session, const std::string& thanks) {
  // "Short" is the entry below the one chosen at first, as the session tests take it.
  session.Keys({"Down"});
  if (!session.WaitFor("A short drill for the tests.")) {
    return ::testing::AssertionFailure() << session.Screen();
  }
  session.Keys({"Enter"});
  if (!session.WaitFor("Short - Pellimore")) {
    return ::testing::AssertionFailure() << session.Screen();
  }
  session.Type("ax");
  session.Keys({"Escape"});
  if (!session.WaitFor(thanks)) {
    return ::testing::AssertionFailure() << session.Screen();
  }
  return ::testing::AssertionSuccess();
}

// In German the wizard and the end screen speak German on 80 x 24: the texts whole, the
// umlauts drawn, the summary's labels (held as Windows-1252) and its decimal commas.
TEST(TerminalLanguage, GermanWizardAndEndScreen) {
  TmuxSession session;
  ASSERT_TRUE(StartIn(session, "de"));
  ASSERT_TRUE(session.WaitFor("Übung auswählen")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("beginnen.")) << session.Screen();

  ASSERT_TRUE(TypeShortAndEnd(session, "Vielen Dank, dass Sie Pellimore verwenden!"));
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find("Statistik"), std::string::npos) << screen;
  EXPECT_NE(screen.find("konzentrieren"), std::string::npos) << screen;
  EXPECT_NE(session.LineWith("Getippte Zeichen insgesamt:").find(" 2"), std::string::npos)
      << screen;
  const std::string accuracy = session.LineWith("Genauigkeit in %:");
  EXPECT_NE(accuracy.find(",00"), std::string::npos) << screen;
  EXPECT_EQ(accuracy.find('.'), std::string::npos) << screen;
  EXPECT_NE(session.LineWith("Zeit der Übung (s):").find(','), std::string::npos) << screen;
}

// In the test language every translated text shows bracketed and whole: its closing bracket
// is on the screen.
TEST(TerminalLanguage, PseudoLanguageTextsShowWhole) {
  TmuxSession session;
  ASSERT_TRUE(StartIn(session, "en@pseudo"));
  ASSERT_TRUE(session.WaitFor("[Çhööšé šöürçé éxérçíšé ~~~~~~]")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("[Šéléçt áñ éxérçíšé")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("~~~~~~~~~~ ~~~~~~~~~~ ~~~~~~~~~~ ~~~~~~~~~~ ~~~~~~~~~~ ~~~~~~~~]"))
      << session.Screen();

  ASSERT_TRUE(TypeShortAndEnd(session, "[Tháñk ýöü för üšíñg Péllímöré! ~~~~~~~~~]"));
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find("[Štátíštíçš ~]"), std::string::npos) << screen;
  EXPECT_NE(session.LineWith("[% Åççüráçý:").find(",00"), std::string::npos) << screen;
}

// A language of a few words beside the program, so that the choice lists the practice, the
// timed tests and the lesson language.
void WriteSmallLanguage(const TmuxSession& session) {
  fs::create_directories(session.appFolder() / "languages");
  std::ofstream file(session.appFolder() / "languages" / "en-US.txt");
  file << "code:en-US\nname:English (American)\n";
  for (const char* letter : {"e 90", "t 80", "a 70", "o 60", "i 50", "n 40", "s 30", "h 20"}) {
    file << "letter:" << letter << "\n";
  }
  for (const char* pair : {"te 9", "ea 8", "at 7", "to 6", "on 5", "in 4", "no 3", "it 2"}) {
    file << "pair:" << pair << "\n";
  }
  for (const char* word :
       {"the", "to",  "a",   "it",  "in",  "on",  "no",  "not",  "one",  "at",
        "eat", "tea", "ten", "net", "tin", "ant", "oat", "tone", "note", "into"}) {
    file << "word:" << word << "\n";
  }
}

// One screen of the walk: the keys that lead to it from the one before, and a text that
// shows once it is drawn, in German and in the test language. The German texts are whole
// lines of the screen's own words (a help line, a row of buttons): found, they are not cut.
struct ScreenStep {
  const char* name;
  std::vector<std::string> keys;
  const char* german;
  const char* pseudo;
  bool help = false;  // a screen's help, which ends with the keys that work everywhere
};

// The walk through every screen of the terminal, from the choice at start to a timed test.
const ScreenStep kWalk[] = {
    {"choice, the list", {}, "Enter: Starten  F1: Hilfe", "[F1: [hélp ~] ~]"},
    {"choice, its help",
     {"F1"},
     "Tasten: Übung wählen",
     "[Kéýš: [çhööšíñg áñ éxérçíšé ~~~~~] ~]",
     true},
    {"choice, the description",
     {"Space", "Tab"},
     "Up/Down, PgUp/PgDn: Beschreibung rollen",
     "[šçröll thé déšçríptíöñ"},
    {"choice, the layout", {"Tab"}, "Left/Right: Belegung  Tab: weiter", "[láýöüt ~]"},
    {"choice, the lesson language",
     {"Tab"},
     "Left/Right: Lektionssprache",
     "[léššöñ láñgüágé ~~~]"},
    {"choice, the learner", {"Tab"}, "Left/Right: Profil", "[léárñér ~]"},
    {"choice, the buttons",
     {"Tab"},
     "Left/Right, Tab: weiter  Enter, Space: drücken  Esc: Abbrechen  F1: Hilfe",
     "[Enter, Space: [préšš ~] ~]"},
    {"typing",
     {"Tab", "Tab", "End", "Up", "Up", "Enter"},
     "^E Anhalten  ^Q Beenden",
     "^E [Štöp ~]"},
    {"typing, nothing to stop",
     {"C-e"},
     "Noch nichts getippt: nichts anzuhalten",
     "[Ñöthíñg týpéd ýét: ñöthíñg tö štöp ~~~~~~~~~~ ~]"},
    {"typing, its help", {"F1"}, "Tasten: Tippen", "[Kéýš: [týpíñg ~] ~]", true},
    {"typing, the gauge bar", {"Space", "a", "x"}, "[ Anhalten ^E ]", "[ [Štöp ^E ~] ]"},
    {"end",
     {"Escape"},
     "Enter: drücken  P: Fortschritt  T: Zeit/Fehler  Esc: Schließen  F1: Hilfe",
     "[Enter: [préšš ~] ~]"},
    {"end, its help", {"F1"}, "Tasten: Ende der Übung", "[Kéýš: [thé éñd öf thé éxérçíšé", true},
    {"end, Esc first",
     {"Space", "C-n"},
     "Zuerst Esc: diese Seite schließen, dann Ctrl+N für eine neue Übung",
     "[Éšç fíršt: "},
    {"Progress",
     {"P"},
     "[ Kurs aus dem Verlauf erstellen ]  [ Schwache Tasten üben ]",
     "[ [Büíld çöüršé fröm híštörý ~~~~~~~] ]"},
    {"Progress, its help", {"F1"}, "Tasten: Fortschritt", "[Kéýš: [Prögréšš ~] ~]", true},
    // Escape goes last in a step: a key sent right after it would read as Alt with that key.
    {"Progress again",
     {"Space"},
     "[ CSV exportieren … ]  [ Schließen ]",
     "[ [Éxpört ÇŠV... ~~~] ]"},
    {"end again", {"Escape"}, "Esc: Schließen  F1: Hilfe", "[Esc: [Çlöšé ~] ~]"},
    {"the path prompt",
     {"Enter"},
     "Enter: speichern  Tab: vervollständigen  Escape: abbrechen",
     "[Escape: [çáñçél ~] ~]"},
    {"end, the report's note", {"Enter"}, "gibt keine Anzeige", "ñö díšpláý"},
    {"the question", {"Enter", "Enter"}, "[ Ja ]  [ Nein ]", "[ [Ñö ~] ]"},
    {"the path prompt again", {"Escape"}, "Tab: vervollständigen", "[Tab: [çömplété ~] ~]"},
    {"end once more", {"Escape"}, "Esc: Schließen  F1: Hilfe", "[Esc: [Çlöšé ~] ~]"},
    {"typing, ended", {"Escape"}, "^N Neue Übung  ^Q Beenden  F9 Tastatur", "^N [Ñéw éxérçíšé ~~]"},
    {"practice", {"C-n", "Home", "Enter"}, "Ziel 35 WpM, 95 % richtig", "[Léttérš ~]"},
    {"practice, the round's end",
     {"x", "Escape"},
     "Enter: weiter  Esc: Zahlen",
     "[tárgét 35 wpm ~~~]"},
    {"timed test", {"C-n", "Home", "Down", "Enter"}, "Zeittest: 15 s", "[15 š léft ~]"},
};

// Words that stand on the screens as they are in every language: the keys as the keyboard
// labels them, the program's name, the files, layout and language of the fixture, and the
// keyboard guide's key caps.
const std::set<std::string> kNotWords = {
    // keys
    "Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Tab", "Shift", "Enter", "Esc",
    "Escape", "Space", "Backspace", "Ctrl", "F1", "F9",
    // the fixture and the program
    "Pellimore", "Short", "Second", "Two", "lines", "Zürich", "ab", "cd", "ef", "Another", "one",
    "ax",  // typed
    "US", "QWERTY", "English", "American", "html", "txt",
    // the keyboard guide's caps
    "Bksp", "Caps", "Ent", "Ctl", "Sup", "Alt", "AGr", "Mnu"};

// The screen's rows without what stands inside a frame: the exercises' names and
// descriptions and the summary, the exercises' own words and the core's, which a list cuts
// with an ellipsis and a description scrolls, and without the exercise's text, which the
// typing screen draws from the fourth column.
std::vector<std::string> UnframedRows(const std::string& screen) {
  std::istringstream rows(screen);
  std::vector<std::string> kept;
  const std::string side = "\u2502";
  for (std::string row; std::getline(rows, row);) {
    if (row.starts_with("    ") && row.size() > 4 && row[4] != ' ') {
      continue;
    }
    for (std::size_t open = row.find(side); open != std::string::npos; open = row.find(side)) {
      const std::size_t close = row.find(side, open + side.size());
      row.erase(open, close == std::string::npos ? std::string::npos : close + side.size() - open);
    }
    kept.push_back(row);
  }
  return kept;
}

// The screen without its bracketed texts, which the test language shows for every text
// that went through the catalogue, nor the paths and the user's name, which are not words.
std::string PlainText(const std::string& screen, const std::string& user) {
  // The rows run on as one text, so that a text wrapped over two of them is found whole.
  std::string text;
  for (const std::string& row : UnframedRows(screen)) {
    std::istringstream words(row);
    for (std::string word; words >> word;) {
      text += word + " ";
    }
  }
  std::string plain;
  int depth = 0;
  for (char ch : text) {
    if (ch == '[') {
      ++depth;
    } else if (ch == ']') {
      depth = std::max(0, depth - 1);
    } else if (depth == 0) {
      plain += ch;
    }
  }
  std::istringstream words(plain);
  std::string kept;
  for (std::string word; words >> word;) {
    if (word.find('/') == std::string::npos && word != user) {
      kept += word + " ";
    }
  }
  return kept;
}

// Every '[' of the screen outside its frames closed by a ']' after it: a text cut at the
// screen's edge or at its field loses its closing bracket.
::testing::AssertionResult BracketsClosed(const std::string& screen) {
  int depth = 0;
  std::string unframed;
  for (const std::string& row : UnframedRows(screen)) {
    unframed += row + "\n";
  }
  for (char ch : unframed) {
    depth += ch == '[' ? 1 : ch == ']' ? -1 : 0;
    if (depth < 0) {
      return ::testing::AssertionFailure() << "a ']' without its '['";
    }
  }
  if (depth != 0) {
    return ::testing::AssertionFailure() << depth << " text(s) cut: '[' without ']'";
  }
  return ::testing::AssertionSuccess();
}

// The English words left on a screen of the test language: runs of two or more plain
// letters outside the brackets that are not keys or names. A run beside a letter outside
// ASCII is part of a word such as "Zürich", or of a box drawing, and no English word.
std::vector<std::string> EnglishWords(const std::string& screen, const std::string& user) {
  std::vector<std::string> english;
  std::istringstream tokens(PlainText(screen, user));
  for (std::string token; tokens >> token;) {
    std::size_t i = 0;
    while (i < token.size()) {
      if (!std::isalpha(static_cast<unsigned char>(token[i]))) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < token.size() && std::isalpha(static_cast<unsigned char>(token[end]))) {
        ++end;
      }
      const bool besideOther =
          (i > 0 && static_cast<unsigned char>(token[i - 1]) >= 0x80) ||
          (end < token.size() && static_cast<unsigned char>(token[end]) >= 0x80);
      const std::string word = token.substr(i, end - i);
      if (word.size() >= 2 && !besideOther && !kNotWords.contains(word)) {
        english.push_back(word);
      }
      i = end;
    }
  }
  return english;
}

std::string UserName() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_name : "";
}

class TerminalScreensIn : public ::testing::TestWithParam<std::string> {};

// Every screen of the terminal at 80 x 24 in German and in the test language: each shows
// its words translated and whole. In the test language no English word of the terminal's
// own is left, and every bracket that a translated text opens is closed on the screen.
TEST_P(TerminalScreensIn, EveryScreenSpeaksTheLanguageWhole) {
  const bool pseudo = GetParam() == "en@pseudo";
  TmuxSession session;
  WriteSmallLanguage(session);
  ASSERT_TRUE(StartIn(session, GetParam()));
  const std::string user = UserName();
  for (const ScreenStep& step : kWalk) {
    SCOPED_TRACE(step.name);
    session.Keys(step.keys);
    const std::string marker = pseudo ? step.pseudo : step.german;
    ASSERT_TRUE(session.WaitFor(marker)) << "no \"" << marker << "\" on\n" << session.Screen();
    // The help's last line shows, so that none of its lines was left out for want of rows.
    if (step.help) {
      const char* last = pseudo ? "[šüšpéñd üñtíl fg ~~~~]" : "anhalten bis fg";
      EXPECT_NE(session.Screen().find(last), std::string::npos) << session.Screen();
    }
    if (!pseudo) {
      continue;
    }
    const std::string screen = session.Screen();
    EXPECT_TRUE(BracketsClosed(screen)) << screen;
    const std::vector<std::string> english = EnglishWords(screen, user);
    EXPECT_TRUE(english.empty()) << "English: " << ::testing::PrintToString(english) << "\n"
                                 << screen;
  }
  // The message that the terminal is too small, and a message with its OK.
  session.Resize(30, 8);
  ASSERT_TRUE(session.WaitFor(pseudo ? "[Thé térmíñál" : "Das Terminal ist zu klein"))
      << session.Screen();
  if (pseudo) {
    EXPECT_TRUE(BracketsClosed(session.Screen())) << session.Screen();
  }
  session.Resize(80, 24);
  session.Keys({"C-n", "End", "Up", "Up"});
  ASSERT_TRUE(session.WaitFor("A short drill for the tests.")) << session.Screen();
  ASSERT_TRUE(fs::remove(session.appFolder() / "exercises" / "Short.txt"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor(pseudo ? "[ [ÖK ~] ]" : "[ OK ]")) << session.Screen();
}

INSTANTIATE_TEST_SUITE_P(GermanAndTestLanguage, TerminalScreensIn,
                         ::testing::Values("de", "en@pseudo"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param == "de" ? std::string("German")
                                                     : std::string("TestLanguage");
                         });

}  // namespace
}  // namespace pellimore::test_support
