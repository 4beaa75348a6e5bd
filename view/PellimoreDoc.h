#pragma once

#include <memory>
#include <string>

#include "exercise/TypingExercise.h"
#include "platform/Status.h"

// The one document: the exercise being typed. It has no file of its own and is never
// modified in the framework's sense.
class CPellimoreDoc {
 public:
  CPellimoreDoc();
  virtual ~CPellimoreDoc();
  CPellimoreDoc(const CPellimoreDoc&) = delete;
  CPellimoreDoc& operator=(const CPellimoreDoc&) = delete;

  // Replaces the exercise with a freshly constructed one and loads the file at `path` into
  // it. Every exercise starts from the state construction gives: no typed text, position,
  // times or statistics carry over. A file that cannot be read leaves an exercise without
  // lines; the status says why.
  pellimore::Status LoadNewExercise(const std::string& path);

  pellimore::CTypingExercise& exercise() { return *m_exercise; }
  const pellimore::CTypingExercise& exercise() const { return *m_exercise; }

 private:
  std::unique_ptr<pellimore::CTypingExercise> m_exercise;
};
