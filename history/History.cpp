/*
 * Puts ended exercises into the SQLite history and falls back to files in a pending folder when
 * that fails. Recording and the start-up pass both go through one routine, which opens the store
 * for writing, gathers the waiting files, adds them with any new exercise in one transaction and
 * deletes the files only after success. Reading and writing share a single store object, opened on
 * demand and replaced when writing needs a writable one. Failures come back as a status and are
 * also shown to the learner, each kind once per object.
 */
#include "history/History.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "history/PendingExercises.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace pellimore {

// The folder is derived from m_path, not from `path`, which has been moved from by then; m_path
// must therefore stay declared before m_pendingFolder. Without a path there is no pending folder
// either.
History::History(std::string path, bool enabled, int readWaitMs, int storeWaitMs)
    : m_path(std::move(path)),
      m_pendingFolder(m_path.empty() ? std::string() : PendingFolderOf(m_path)),
      m_enabled(enabled),
      m_readWaitMs(readWaitMs),
      m_storeWaitMs(storeWaitMs) {}

std::string HistorySaveFailureText(const std::string& reason) {
  return FillIn(Translate("The history could not be saved: %s"), {reason});
}

std::string PendingExercisesText(int count, const std::string& reason, const std::string& folder) {
  // TRANSLATORS: the first %s is the number of exercises, the second why the history
  // cannot be written, the third the folder they wait in.
  return FillIn(TranslatePlural("%s exercise waits to be saved in the history: %s. It is kept in "
                                "%s and saved as soon as the history can be written.",
                                "%s exercises wait to be saved in the history: %s. They are kept "
                                "in %s and saved as soon as the history can be written.",
                                static_cast<unsigned long>(count)),
                {std::to_string(count), reason, folder});
}

HistoryStore* History::Store(Status& why) {
  if (!m_enabled) {
    why = Status::Failure(Translate("the history is switched off"));
    return nullptr;
  }
  if (m_path.empty()) {
    why = Status::Failure(Translate("no home folder is known to keep it in"));
    return nullptr;
  }
  if (m_store == nullptr) {
    auto store = std::make_unique<SqliteHistory>();
    why = store->Open(m_path, m_readWaitMs);
    if (!why) {
      return nullptr;
    }
    // Kept only once it is open, so a failed attempt leaves m_store null and the next call tries
    // again.
    m_store = std::move(store);
  }
  why = Status::Ok();
  return m_store.get();
}

int History::pendingCount() const {
  return m_pendingFolder.empty() ? 0
                                 : static_cast<int>(ListPendingExercises(m_pendingFolder).size());
}

// Success means the store can be written. On failure m_store may be null or hold a store that can
// only be read.
Status History::OpenForWriting(int waitMs) {
  if (m_path.empty()) {
    return Status::Failure(Translate("no home folder is known to keep it in"));
  }
  if (m_store == nullptr || !m_store->writable()) {
    // Closed first: connections of one program share what SQLite keeps beside the file,
    // and the reading one's would stay read-only.
    m_store.reset();
    auto store = std::make_unique<SqliteHistory>();
    if (Status status = store->Open(m_path, waitMs); !status) {
      return status;
    }
    // `waitMs` limits only the opening; later reads through the same store get the longer-lived
    // read setting back.
    store->SetBusyTimeout(m_readWaitMs);
    m_store = std::move(store);
  }
  return m_store->writeFailure();
}

Status History::StoreWithPending(const HistoryEntry* entry, const CKeyStatistics* keys) {
  // One budget for the whole of it, on the clock seam: opening, waiting for a lock, storing.
  const Tick start = GetTickCount();
  // What remains of the budget, never negative: of 50 ms, 30 used leave 20, and 70 used leave 0.
  const auto left = [&] {
    const int waited = static_cast<int>(static_cast<Tick>(GetTickCount() - start));
    return std::max(m_storeWaitMs - waited, 0);
  };
  // Comes before the folder is listed, so without a history path the pending folder, then empty
  // too, is never looked at.
  if (Status status = OpenForWriting(m_storeWaitMs); !status) {
    return status;
  }
  std::vector<PendingExercise> pending;
  for (const std::string& name : ListPendingExercises(m_pendingFolder)) {
    PendingExercise exercise;
    bool spoilt = false;
    // One that cannot be read now is tried again next time; one that never will be waits
    // no longer.
    if (ReadPendingExercise(m_pendingFolder, name, exercise, &spoilt)) {
      pending.push_back(std::move(exercise));
    } else if (spoilt) {
      SetAsidePendingExercise(m_pendingFolder, name);
    }
  }
  std::vector<SqliteHistory::Addition> additions;
  additions.reserve(pending.size());
  for (const PendingExercise& exercise : pending) {
    // These point into `pending`, which must not change or go away until AddAll has returned.
    additions.push_back(
        {.entry = &exercise.entry, .keys = exercise.keys.get(), .keptAs = exercise.name});
  }
  if (entry != nullptr) {
    additions.push_back({.entry = entry, .keys = keys, .keptAs = {}});
  }
  if (additions.empty()) {
    return Status::Ok();
  }
  m_store->SetBusyTimeout(left());
  Status status = m_store->AddAll(additions);
  // Restored whether or not the storing worked, since the store stays open for readers.
  m_store->SetBusyTimeout(m_readWaitMs);
  if (status) {
    // After a failure the files stay where they are and are tried again with the next call.
    for (const PendingExercise& exercise : pending) {
      RemovePendingExercise(m_pendingFolder, exercise.name);
    }
  }
  return status;
}

// Waiting and loss have separate flags, so a loss is still reported after the waiting message has
// been shown.
void History::Tell(const Status& notStored, const Status& kept) {
  if (kept && !m_pendingShown) {
    m_pendingShown = true;
    ShowMessageBox(kAppTitle,
                   PendingExercisesText(pendingCount(), notStored.reason(), m_pendingFolder));
  } else if (!kept && !m_lossShown) {
    m_lossShown = true;
    ShowMessageBox(kAppTitle,
                   HistorySaveFailureText(notStored.reason()) +
                       FillIn(Translate("; the exercise could not be kept for later either: %s"),
                              {kept.reason()}));
  }
}

Status History::Record(const HistoryEntry& entry, const CKeyStatistics& keys) {
  if (!m_enabled) {
    return Status::Ok();
  }
  Status status = StoreWithPending(&entry, &keys);
  if (status) {
    return status;
  }
  // Stands as the reason when there is no folder to write to; otherwise the result of the write
  // replaces it.
  Status kept = Status::Failure(Translate("no home folder is known to keep it in"));
  if (!m_pendingFolder.empty()) {
    std::string name;
    kept = WritePendingExercise(m_pendingFolder, entry, keys, name);
  }
  Tell(status, kept);
  // Still the failure to store, even when the exercise was kept for later.
  return status;
}

Status History::StorePending() {
  if (!m_enabled || m_pendingFolder.empty() || ListPendingExercises(m_pendingFolder).empty()) {
    return Status::Ok();
  }
  Status status = StoreWithPending(nullptr, nullptr);
  if (!status) {
    // Passed as kept because these exercises are still in their files.
    Tell(status, Status::Ok());
  }
  return status;
}

}  // namespace pellimore
