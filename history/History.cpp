/*
 * Guards access to the stored exercises: Record goes through Store, which opens the database on
 * first use and keeps it for later calls.
 */
#include "history/History.h"

#include <utility>

#include "platform/MessageBox.h"

namespace pellimore {

History::History(std::string path, bool enabled, int busyTimeoutMs)
    : m_path(std::move(path)), m_enabled(enabled), m_busyTimeoutMs(busyTimeoutMs) {}

std::string HistorySaveFailureText(const std::string& reason) {
  return "The history could not be saved: " + reason;
}

HistoryStore* History::Store(Status& why) {
  if (!m_enabled) {
    why = Status::Failure("the history is switched off");
    return nullptr;
  }
  if (m_path.empty()) {
    why = Status::Failure("no home folder is known to keep it in");
    return nullptr;
  }
  if (m_store == nullptr) {
    auto store = std::make_unique<SqliteHistory>();
    why = store->Open(m_path, m_busyTimeoutMs);
    if (!why) {
      return nullptr;
    }
    // Kept only once it has opened, so a failed attempt leaves m_store null and the next call
    // tries again. The caller gets a plain pointer; History stays the owner.
    m_store = std::move(store);
  }
  why = Status::Ok();
  return m_store.get();
}

Status History::Record(const HistoryEntry& entry, const CKeyStatistics& keys) {
  if (!m_enabled) {
    return Status::Ok();
  }
  Status status = Status::Ok();
  HistoryStore* store = Store(status);
  if (store != nullptr) {
    status = store->Add(entry, keys);
  }
  // Covers a failed opening as well as a failed Add. The flag is never reset, so later failures
  // reach the caller through the status alone.
  if (!status && !m_failureShown) {
    m_failureShown = true;
    ShowMessageBox(kAppTitle, HistorySaveFailureText(status.reason()));
  }
  return status;
}

}  // namespace pellimore
