#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/KeyStatistics.h"
#include "history/HistoryEntry.h"
#include "platform/Status.h"

namespace pellimore {

// Exercises that could not be stored in the history yet (another program held it locked,
// the disk was full, the file could not be written), each kept whole in a small file of its
// own in a private folder beside the history until it can be. A file is written to a
// temporary name and renamed when complete, so a file that is there is whole.

// The folder beside the history file at `historyPath`: "<historyPath>-pending".
std::string PendingFolderOf(const std::string& historyPath);

// The text of a pending file: plain lines, names in hexadecimal, numbers as the C locale
// writes them, so that it reads back exactly on any machine.
std::string FormatPendingExercise(const HistoryEntry& entry, const CKeyStatistics& keys);

// Reads what FormatPendingExercise wrote. A file that is not one fails with the reason.
Status ParsePendingExercise(std::string_view text, HistoryEntry& entry, CKeyStatistics& keys);

// The largest pending file read; an exercise with every key and its words takes far less.
inline constexpr std::size_t kMaxPendingFileBytes = std::size_t{1024} * 1024;

// Keeps the exercise in a new file of `folder` (made, mode 0700, when missing), mode 0600;
// `name` is set to the file's name. Fails, keeping nothing, when the folder or the file
// cannot be made or written, or when the folder or the file is a symbolic link.
Status WritePendingExercise(const std::string& folder, const HistoryEntry& entry,
                            const CKeyStatistics& keys, std::string& name);

// One exercise read back from its file.
struct PendingExercise {
  std::string name;  // the file's name in the folder, unique to the exercise
  HistoryEntry entry;
  std::unique_ptr<CKeyStatistics> keys;
};

// The names of the pending files in `folder`, oldest exercise first; none for a missing
// folder or one that is a link.
std::vector<std::string> ListPendingExercises(const std::string& folder);

// Reads one pending file, refusing a link, a file that is not regular or that is larger
// than kMaxPendingFileBytes. `spoilt`, when given, tells a file that will never read as an
// exercise (one of those, or one that is not an exercise) from one that could not be read
// this time.
Status ReadPendingExercise(const std::string& folder, const std::string& name,
                           PendingExercise& exercise, bool* spoilt = nullptr);

// Renames a spoilt pending file to "<name>.unreadable": kept for the user to look at, but
// no longer waiting to be stored.
void SetAsidePendingExercise(const std::string& folder, const std::string& name);

// Removes a pending file once its exercise is stored.
void RemovePendingExercise(const std::string& folder, const std::string& name);

}  // namespace pellimore
