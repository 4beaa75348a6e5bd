#pragma once

#include <memory>
#include <string>

#include "exercise/TypingExercise.h"
#include "platform/Status.h"

namespace pellimore {
class Session;
}

// The one document: the exercise being typed, which the session holds. It has no file of
// its own and is never modified in the framework's sense.
class CPellimoreDoc {
 public:
  // A document on the program's session.
  explicit CPellimoreDoc(pellimore::Session& session);
  // A document with a session of its own, for a view shown without the program around it.
  CPellimoreDoc();
  virtual ~CPellimoreDoc();
  CPellimoreDoc(const CPellimoreDoc&) = delete;
  CPellimoreDoc& operator=(const CPellimoreDoc&) = delete;

  // Loads the file at `path` into a fresh exercise (Session::LoadExercise): no typed text,
  // position, times or statistics carry over. A file that cannot be read leaves an exercise
  // without lines; the status says why.
  pellimore::Status LoadNewExercise(const std::string& path);

  // What the window draws; keys reach the exercise through the session (Session::Type).
  const pellimore::CTypingExercise& exercise() const;
  pellimore::Session& session() { return *m_session; }

 private:
  std::unique_ptr<pellimore::Session> m_ownSession;
  pellimore::Session* m_session;
};
