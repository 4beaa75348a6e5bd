#pragma once

#include <memory>
#include <string>

#include "exercise/KeyStatistics.h"
#include "history/HistoryEntry.h"
#include "history/SqliteHistory.h"
#include "platform/Status.h"

namespace pellimore {

// The history as the program uses it: switched off by the settings, or a file that is
// opened when it is first needed (never at start-up), and reopened after a failure. Storing
// never costs the exercise: a failure is reported once a run, as "The history could not be
// saved: <reason>", and everything else goes on.
class History {
 public:
  History(std::string path, bool enabled, int busyTimeoutMs = SqliteHistory::kDefaultBusyTimeoutMs);

  bool enabled() const { return m_enabled; }
  const std::string& path() const { return m_path; }

  // Stores the ended exercise. Nothing is kept when the history is off; the status says
  // why storing failed.
  Status Record(const HistoryEntry& entry, const CKeyStatistics& keys);

  // The store to read from, opened on first use; null when the history is off or cannot
  // be opened, with the reason in `why`.
  HistoryStore* Store(Status& why);

 private:
  std::string m_path;
  bool m_enabled;
  int m_busyTimeoutMs;
  std::unique_ptr<SqliteHistory> m_store;
  bool m_failureShown = false;
};

// The message shown when an exercise could not be stored.
std::string HistorySaveFailureText(const std::string& reason);

}  // namespace pellimore
