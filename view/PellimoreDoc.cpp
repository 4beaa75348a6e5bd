/*
 * Holds the current exercise; each load replaces it, even a failed one, so references from
 * exercise() must be fetched again.
 */
#include "view/PellimoreDoc.h"

CPellimoreDoc::CPellimoreDoc() : m_exercise(std::make_unique<pellimore::CTypingExercise>()) {}

CPellimoreDoc::~CPellimoreDoc() = default;

pellimore::Status CPellimoreDoc::LoadNewExercise(const std::string& path) {
  auto fresh = std::make_unique<pellimore::CTypingExercise>();
  pellimore::Status status = fresh->LoadExercise(path);
  m_exercise = std::move(fresh);
  return status;
}
