#pragma once

#include <QTemporaryDir>

#include <fstream>
#include <ios>
#include <string>

#include "platform/ManualClock.h"
#include "session/Session.h"

// The exercise the end sheet's tests show: a short drill in `folder`, typed a quarter of a
// second a key with one wrong key (x for the space between the words), and finished.
inline void TypeFinishedDrill(pellimore::Session& session, pellimore::ManualClock& clock,
                              const QTemporaryDir& folder) {
  const std::string source = folder.filePath("Drill.txt").toStdString();
  std::ofstream(source, std::ios::binary) << "Drill\n=\nab cd\nef\n";
  session.LoadExercise(source);
  for (char typed : std::string("abxcd e")) {
    clock.Advance(250);
    session.exercise().ProcessChar(typed);
  }
  session.exercise().Finish();
}
