#include "gui/widgets/ErrorSound.h"

#include <canberra.h>

#include <cstdint>

#include <QApplication>
#include <QByteArray>

CErrorSound::CErrorSound() {
  if (ca_context_create(&m_context) != CA_SUCCESS) {
    m_context = nullptr;
  }
}

CErrorSound::~CErrorSound() {
  if (m_context != nullptr) {
    ca_context_destroy(m_context);
  }
}

void CErrorSound::Play() {
  ++m_played;
  // The same id for every error, so that a burst of wrong keys cancels the sound before
  // rather than stacking them.
  constexpr std::uint32_t kErrorSoundId = 1;
  if (m_context != nullptr) {
    ca_context_cancel(m_context, kErrorSoundId);
    // The sound server may show or speak the description, as the desktop's language has it.
    const QByteArray description = QObject::tr("Wrong key").toUtf8();
    if (ca_context_play(m_context, kErrorSoundId, CA_PROP_EVENT_ID, "dialog-error",
                        CA_PROP_EVENT_DESCRIPTION, description.constData(),
                        nullptr) == CA_SUCCESS) {
      return;
    }
  }
  QApplication::beep();
}
