#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace pellimore::test_support
