#pragma once

#include <memory>
#include <string>

#include "exercise/KeyStatistics.h"
#include "history/HistoryEntry.h"
#include "history/SqliteHistory.h"
#include "platform/Status.h"

namespace pellimore {

// The history as the program uses it: switched off by the settings, or a file that is
// opened when it is first needed (never at start-up, unless exercises wait to be stored),
// and reopened after a failure.
//
// Nothing typed is lost: an exercise that cannot be stored at once (another program holds
// the history locked, the disk is full, the file may not be written) is kept whole in a
// file of its own in the pending folder beside the history (PendingFolderOf), and stored
// with the next exercise or at the next start, once the history can be written again.
// Storing waits at most storeWaitMs for a lock, so that the end of an exercise never
// freezes the program. The learner is told once a run how many exercises wait and why.
class History {
 public:
  // Long enough for a second Pellimore to store its exercise, too short to be noticed.
  static constexpr int kStoreWaitMs = 50;

  History(std::string path, bool enabled, int readWaitMs = SqliteHistory::kDefaultBusyTimeoutMs,
          int storeWaitMs = kStoreWaitMs);

  bool enabled() const { return m_enabled; }
  const std::string& path() const { return m_path; }
  // Where exercises wait to be stored.
  const std::string& pendingFolder() const { return m_pendingFolder; }

  // Stores the ended exercise, after the exercises that wait (oldest first). Nothing is
  // kept when the history is off. When it cannot be stored, it is kept in the pending folder
  // and the status says why it was not stored.
  Status Record(const HistoryEntry& entry, const CKeyStatistics& keys);

  // Stores the exercises that wait, if there are any; the history is opened only then.
  // Meant for start-up.
  Status StorePending();

  // The number of exercises that wait to be stored.
  int pendingCount() const;

  // The store to read from, opened on first use; null when the history is off or cannot
  // be opened, with the reason in `why`. The store lives as long as the History, except
  // that Record replaces one that could only be read.
  HistoryStore* Store(Status& why);

 private:
  // Opens the store for writing, within `waitMs`; a store that may only be read is kept
  // for reading, and its reason returned.
  Status OpenForWriting(int waitMs);
  // Stores the exercises that wait and, when given, the new one, in one transaction.
  Status StoreWithPending(const HistoryEntry* entry, const CKeyStatistics* keys);
  // Says, once a run, that exercises wait and why, or that one was lost.
  void Tell(const Status& notStored, const Status& kept);

  std::string m_path;
  std::string m_pendingFolder;
  bool m_enabled;
  int m_readWaitMs;
  int m_storeWaitMs;
  std::unique_ptr<SqliteHistory> m_store;
  bool m_pendingShown = false;
  bool m_lossShown = false;
};

// The message shown when an exercise could not be stored, nor kept to be stored later.
std::string HistorySaveFailureText(const std::string& reason);

// The message shown when exercises wait to be stored: how many, why, and where they are.
std::string PendingExercisesText(int count, const std::string& reason, const std::string& folder);

}  // namespace pellimore
