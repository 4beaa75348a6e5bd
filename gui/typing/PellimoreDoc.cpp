/*
 * Passes exercise loading and reading on to a session, borrowed or owned.
 */
#include "gui/typing/PellimoreDoc.h"

#include "session/Session.h"

CPellimoreDoc::CPellimoreDoc(pellimore::Session& session) : m_session(&session) {}

// Relies on m_ownSession being declared before m_session.
CPellimoreDoc::CPellimoreDoc()
    : m_ownSession(std::make_unique<pellimore::Session>()), m_session(m_ownSession.get()) {}

// Defined here because deleting m_ownSession needs Session complete.
CPellimoreDoc::~CPellimoreDoc() = default;

pellimore::Status CPellimoreDoc::LoadNewExercise(const std::string& path) {
  return m_session->LoadExercise(path);
}

const pellimore::CTypingExercise& CPellimoreDoc::exercise() const {
  return m_session->exercise();
}
