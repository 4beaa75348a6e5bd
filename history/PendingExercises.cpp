/*
 * Keeps ended exercises as text files, one each, in a folder beside the history while they wait to
 * be stored. WritePendingExercise formats an entry with its key figures, writes it under a hidden
 * temporary name and renames it once it is on disk. ListPendingExercises gives the waiting names
 * oldest first, and ReadPendingExercise loads and parses one of them, telling a file that can
 * never be read from a failure that may pass. A file then leaves the list by being removed or set
 * aside under another name. FormatPendingExercise and ParsePendingExercise describe the same lines
 * and must change together.
 */
#include "history/PendingExercises.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>
#include <sstream>

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Translate.h"

namespace pellimore {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
// Compared whole when a file is read, so any change to this text makes the files already waiting
// count as malformed.
constexpr std::string_view kHeader = "Pellimore exercise waiting to be stored, version 1";
constexpr std::string_view kExtension = ".exercise";
// Holds the place of an empty value. Fields are split at spaces and counted, so a value written as
// nothing would upset the count; "-" is no hexadecimal digit and cannot be mistaken for data.
constexpr std::string_view kEmptyText = "-";

// `format` names the file with its first "%s" and the system's reason with its second.
std::string Describe(const char* format, const std::string& path, int error) {
  // The error number is passed in by value, so the reason stays right even if the translation
  // changes errno.
  return FillIn(Translate(format), {path, std::strerror(error)});
}

// Names may hold spaces or line breaks, which would split a line of the file; as hexadecimal they
// cannot. "a b" becomes "612062".
std::string Hex(std::string_view bytes) {
  if (bytes.empty()) {
    return std::string(kEmptyText);
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// Upper-case digits are refused, since Hex writes lower case only.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Undoes Hex. An empty text or an odd number of digits is refused; after a failure `bytes` may
// hold the part read so far.
bool Unhex(std::string_view hex, std::string& bytes) {
  bytes.clear();
  if (hex == kEmptyText) {
    return true;
  }
  if (hex.empty() || hex.size() % 2 != 0) {
    return false;
  }
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Without a precision, to_chars writes the shortest form that reads back as the same double, and
// ignores the locale, so a decimal comma never gets into the file.
void AppendNumber(std::string& out, double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, error == std::errc() ? end : buffer);
}

// The number must fill the whole text: "12x", " 12" and an empty text all fail, as does a value
// out of range for the type.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A table of counts as "code:count" pairs joined by commas, "-" for none.
std::string FormatCounts(const CharCounts& counts) {
  std::string out;
  for (int code = 0; code < kRecordedCodes; ++code) {
    const std::int32_t count = counts.m_counts[static_cast<std::size_t>(code)];
    if (count == 0) {
      continue;
    }
    if (!out.empty()) {
      out += ',';
    }
    out += std::to_string(code) + ":" + std::to_string(count);
  }
  return out.empty() ? std::string(kEmptyText) : out;
}

// Reads what FormatCounts writes: "97:2,98:1" sets code 97 to 2 and code 98 to 1, and the codes
// not named stay 0. If a code comes twice, the later count stands.
bool ParseCounts(std::string_view text, CharCounts& counts) {
  counts.m_counts.fill(0);
  if (text == kEmptyText) {
    return true;
  }
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    const std::size_t colon = pair.find(':');
    int code = 0;
    std::int32_t count = 0;
    // The code is checked against the table's range here because it is used as an index just
    // below.
    if (colon == std::string_view::npos || !ParseNumber(pair.substr(0, colon), code) ||
        !ParseNumber(pair.substr(colon + 1), count) || code < 0 || code >= kRecordedCodes ||
        count < 0) {
      return false;
    }
    counts.m_counts[static_cast<std::size_t>(code)] = count;
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

// The fields are views into `line` and hold only while its text is unchanged. Two spaces in a row
// give an empty field between them, while a single space at the end gives none.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  return fields;
}

// The file name of a new pending exercise: its end time first, so that names sort oldest
// first, then what makes it unique to this program and this exercise.
std::string NewName(std::time_t endedAt) {
  // The counter tells apart exercises that end in the same second in one process, and the process
  // id those of two running at once. The random part covers a process id that is used again later.
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  char time[32];
  // Padding with zeros makes the order of the text the order of the numbers: 999 becomes
  // 000000000999 and sorts before 000000001000. A time before the epoch is written as 0, since a
  // minus sign would upset that order.
  std::snprintf(time, sizeof time, "%012lld",
                static_cast<long long>(std::max<std::time_t>(endedAt, 0)));
  return std::string(time) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         "-" + std::to_string(seed() & 0xFFFFFF) + std::string(kExtension);
}

// The pending folder, made when missing. A link or another user's folder is refused; the
// user's own is made private.
Status PrepareFolder(const std::string& folder) {
  // A name that already exists is no failure yet; the checks below decide whether what is there
  // will do.
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return Status::Failure(Describe(N_("cannot make the folder %s: %s"), folder, errno));
  }
  struct stat info {};
  // lstat looks at the link itself, where stat would follow it and the test for a link could never
  // succeed.
  if (::lstat(folder.c_str(), &info) != 0) {
    return Status::Failure(Describe(N_("cannot open the folder %s: %s"), folder, errno));
  }
  if (S_ISLNK(info.st_mode)) {
    return Status::Failure(
        FillIn(Translate("%s is a symbolic link, not a folder of Pellimore's"), {folder}));
  }
  if (!S_ISDIR(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s is not a folder"), {folder}));
  }
  if (info.st_uid != ::geteuid()) {
    return Status::Failure(FillIn(Translate("%s belongs to another user"), {folder}));
  }
  if ((info.st_mode & 077) != 0) {
    ::chmod(folder.c_str(), kFolderMode);
  }
  return Status::Ok();
}

Status WriteAll(int fd, std::string_view bytes, const std::string& path) {
  // One write may take only part of the bytes, so what it took is cut off the front and the rest
  // is tried again. A call interrupted by a signal wrote nothing and is simply repeated.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Status::Failure(Describe(N_("cannot write %s: %s"), path, errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Status::Ok();
}

}  // namespace

// The folder lies next to the history file: "a/history" gives "a/history-pending".
std::string PendingFolderOf(const std::string& historyPath) {
  return historyPath + "-pending";
}

std::string FormatPendingExercise(const HistoryEntry& entry, const CKeyStatistics& keys) {
  const ExerciseFigures& f = entry.figures;
  std::string out(kHeader);
  out += "\nended_at " + std::to_string(static_cast<long long>(entry.endedAt));
  out += "\nuser_name " + Hex(entry.userName);
  out += "\nexercise_name " + Hex(entry.exerciseName);
  out += "\ntext_hash " + Hex(entry.textHash);
  out += "\nlayout_name " + Hex(entry.layoutName);
  // The nine figures have no labels and are told apart by position alone, so the parser must read
  // them in this same order.
  out += "\nfigures " + std::to_string(f.charactersTyped) + " " + std::to_string(f.wordsTyped) +
         " " + std::to_string(f.errorsMade) + " " + std::to_string(f.errorsRemaining) + " ";
  AppendNumber(out, f.accuracy);
  out += " " + std::to_string(f.elapsedMilliseconds) + " ";
  AppendNumber(out, f.timeForExercise);
  out += ' ';
  AppendNumber(out, f.wordsPerMinute);
  out += ' ';
  AppendNumber(out, f.charactersPerMinute);
  out += "\nerror_count " + std::to_string(keys.m_errorCount);
  for (int code = 0; code < kRecordedCodes; ++code) {
    const KeyRecord& r = keys.m_records[static_cast<std::size_t>(code)];
    // A key with neither a correct press nor an error is left out; the parser clears every record
    // first, so it comes back empty.
    if (r.m_correct == 0 && r.m_errors == 0) {
      continue;
    }
    // With the word "key" this makes nine fields, the number the parser insists on. Empty tables
    // and an empty word list still fill their places with "-".
    out += "\nkey " + std::to_string(code) + " " + std::to_string(r.m_correct) + " " +
           std::to_string(r.m_errors) + " " + std::to_string(r.m_totalTime) + " " +
           std::to_string(r.m_untimed) + " " + FormatCounts(r.m_typedInstead) + " " +
           FormatCounts(r.m_typedBefore) + " " + Hex(r.m_wordList);
  }
  // A practice round and a timed test keep what they add, so that a round that waited is
  // learnt from and a test counts for its best once stored; a file without these lines is
  // an exercise of a file, as every one written before them.
  if (!entry.kind.empty()) {
    out += "\nkind " + Hex(entry.kind);
  }
  // A file without it was written before completion was kept: not known.
  if (entry.completion) {
    out += "\ncompletion ";
    AppendNumber(out, *entry.completion);
  }
  if (entry.practice) {
    out += "\npractice " + Hex(entry.practice->language) + " " +
           std::to_string(entry.practice->lettersInPlay) + " " +
           Hex(EncodePresses(entry.practice->presses));
  }
  if (entry.test) {
    const TestRecord& t = *entry.test;
    out += "\ntest " + Hex(t.test);
    for (const double value :
         {t.netWordsPerMinute, t.rawWordsPerMinute, t.accuracy, t.consistency}) {
      out += ' ';
      AppendNumber(out, value);
    }
  }
  out += "\nend\n";
  return out;
}

// Fills `entry` and `keys` as it goes, so after a failure both may hold part of the file and
// should not be used.
Status ParsePendingExercise(std::string_view text, HistoryEntry& entry, CKeyStatistics& keys) {
  Status malformed = Status::Failure(Translate("not an exercise waiting to be stored"));
  entry = HistoryEntry();
  // Record by record: the whole table is too large for a temporary on the stack.
  keys.m_errorCount = 0;
  for (KeyRecord& record : keys.m_records) {
    record = KeyRecord();
  }
  std::istringstream lines{std::string(text)};
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) {
    return malformed;
  }
  // Every line but the keys comes once, in this order; "end" says the file is whole.
  bool ended = false;
  bool seenKind = false;
  // Counts the fixed lines, 0 for ended_at up to 6 for error_count. From 7 on it stands still:
  // each key or optional line takes one off and the end of the loop adds it again, 7 to 6 to 7.
  // Those lines may therefore come in any order among themselves.
  int field = 0;
  while (std::getline(lines, line)) {
    const std::vector<std::string_view> f = Fields(line);
    // An empty line is refused, and so is anything that follows "end".
    if (f.empty() || ended) {
      return malformed;
    }
    // Stays false for a line that no branch takes: an unknown word, a wrong number of fields, a
    // line out of its place or an optional one that comes twice.
    bool ok = false;
    if (f[0] == "ended_at" && field == 0 && f.size() == 2) {
      long long endedAt = 0;
      ok = ParseNumber(f[1], endedAt);
      entry.endedAt = static_cast<std::time_t>(endedAt);
    } else if (f[0] == "user_name" && field == 1 && f.size() == 2) {
      ok = Unhex(f[1], entry.userName);
    } else if (f[0] == "exercise_name" && field == 2 && f.size() == 2) {
      ok = Unhex(f[1], entry.exerciseName);
    } else if (f[0] == "text_hash" && field == 3 && f.size() == 2) {
      ok = Unhex(f[1], entry.textHash);
    } else if (f[0] == "layout_name" && field == 4 && f.size() == 2) {
      ok = Unhex(f[1], entry.layoutName);
    } else if (f[0] == "figures" && field == 5 && f.size() == 10) {
      ExerciseFigures& g = entry.figures;
      ok = ParseNumber(f[1], g.charactersTyped) && ParseNumber(f[2], g.wordsTyped) &&
           ParseNumber(f[3], g.errorsMade) && ParseNumber(f[4], g.errorsRemaining) &&
           ParseNumber(f[5], g.accuracy) && ParseNumber(f[6], g.elapsedMilliseconds) &&
           ParseNumber(f[7], g.timeForExercise) && ParseNumber(f[8], g.wordsPerMinute) &&
           ParseNumber(f[9], g.charactersPerMinute);
    } else if (f[0] == "error_count" && field == 6 && f.size() == 2) {
      ok = ParseNumber(f[1], keys.m_errorCount);
    } else if (f[0] == "key" && field >= 7 && f.size() == 9) {
      int code = 0;
      ok = ParseNumber(f[1], code) && code >= 0 && code < kRecordedCodes;
      if (ok) {
        KeyRecord& r = keys.m_records[static_cast<std::size_t>(code)];
        std::string words;
        // The word list has to begin and end with a comma; a single "," passes both tests. When a
        // code comes twice, the later line replaces the earlier figures.
        ok = ParseNumber(f[2], r.m_correct) && ParseNumber(f[3], r.m_errors) &&
             ParseNumber(f[4], r.m_totalTime) && ParseNumber(f[5], r.m_untimed) &&
             ParseCounts(f[6], r.m_typedInstead) && ParseCounts(f[7], r.m_typedBefore) &&
             Unhex(f[8], words) && words.starts_with(',') && words.ends_with(',');
        r.m_wordList = words;
      }
      --field;  // keys may come any number of times
    } else if (f[0] == "kind" && field >= 7 && f.size() == 2 && !seenKind) {
      seenKind = true;
      ok = Unhex(f[1], entry.kind);
      --field;
    } else if (f[0] == "completion" && field >= 7 && f.size() == 2 && !entry.completion) {
      double completion = 0.0;
      // from_chars accepts "nan" as a number, but NaN fails both comparisons and is refused here.
      ok = ParseNumber(f[1], completion) && completion >= 0.0 && completion <= 1.0;
      entry.completion = completion;
      --field;
    } else if (f[0] == "practice" && field >= 7 && f.size() == 4 && !entry.practice) {
      PracticeRoundRecord round;
      std::string presses;
      ok = Unhex(f[1], round.language) && ParseNumber(f[2], round.lettersInPlay) &&
           round.lettersInPlay >= 0 && Unhex(f[3], presses);
      DecodePresses(presses, round.presses);
      entry.practice = std::move(round);
      --field;
    } else if (f[0] == "test" && field >= 7 && f.size() == 6 && !entry.test) {
      TestRecord test;
      ok = Unhex(f[1], test.test) && ParseNumber(f[2], test.netWordsPerMinute) &&
           ParseNumber(f[3], test.rawWordsPerMinute) && ParseNumber(f[4], test.accuracy) &&
           ParseNumber(f[5], test.consistency);
      entry.test = std::move(test);
      --field;
    } else if (f[0] == "end" && field >= 7 && f.size() == 1) {
      ended = true;
      ok = true;
    }
    if (!ok) {
      return malformed;
    }
    ++field;
  }
  // The lines ran out before "end", as in a file that was cut short.
  if (!ended) {
    return malformed;
  }
  // The mark of an exercise not typed by hand follows from its keys, which the file keeps
  // whole.
  entry.typedByHand = TypedByHand(keys);
  return Status::Ok();
}

Status WritePendingExercise(const std::string& folder, const HistoryEntry& entry,
                            const CKeyStatistics& keys, std::string& name) {
  if (Status status = PrepareFolder(folder); !status) {
    return status;
  }
  // Set before anything is written, so a name handed back together with a failure stands for no
  // waiting exercise.
  name = NewName(entry.endedAt);
  const std::string path = PathAppend(folder, name);
  // The leading dot and the ".tmp" ending both keep ListPendingExercises from offering a
  // half-written file. Being in the same folder, it can be renamed within one file system, which
  // replaces the name in a single step.
  const std::string temporary = PathAppend(folder, "." + name + ".tmp");
  // O_EXCL makes the call fail when the name is taken, so an existing file is never written over.
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) {
    return Status::Failure(Describe(N_("cannot create %s: %s"), temporary, errno));
  }
  Status status = WriteAll(fd, FormatPendingExercise(entry, keys), temporary);
  // On disk before the name says it is there: a crash leaves a whole file or none.
  if (status && ::fsync(fd) != 0) {
    status = Status::Failure(Describe(N_("cannot write %s: %s"), temporary, errno));
  }
  // The file is closed whatever happened before, hence the call comes first in the condition. Its
  // error is reported only if there is no earlier one, so that the first reason is kept.
  if (::close(fd) != 0 && status) {
    status = Status::Failure(Describe(N_("cannot write %s: %s"), temporary, errno));
  }
  // From this step on the exercise is in the list.
  if (status && ::rename(temporary.c_str(), path.c_str()) != 0) {
    status = Status::Failure(Describe(N_("cannot rename %s: %s"), temporary, errno));
  }
  // Reached by a failure of any step since the file was created, the rename included, so no
  // temporary file is meant to stay behind.
  if (!status) {
    ::unlink(temporary.c_str());
  }
  return status;
}

// A folder that is missing, is a link or cannot be opened gives an empty list, the same as when
// nothing is waiting.
std::vector<std::string> ListPendingExercises(const std::string& folder) {
  std::vector<std::string> names;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return names;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // A file set aside ends in ".unreadable" and so fails the second test.
    if (!name.starts_with('.') && name.ends_with(kExtension)) {
      names.emplace_back(name);
    }
  }
  ::closedir(dir);
  // readdir promises no order. The names begin with the padded end time, so sorting them puts the
  // oldest first.
  std::sort(names.begin(), names.end());
  return names;
}

// `spoilt`, which may be null, becomes true when trying again would not help: a link, something
// other than a regular file, a file too large or one that does not parse. It is false for failures
// that may pass, such as an error while reading.
Status ReadPendingExercise(const std::string& folder, const std::string& name,
                           PendingExercise& exercise, bool* spoilt) {
  bool ignored = false;
  // Bound to the caller's flag or to a local one, so the code below can set it without testing for
  // null each time.
  bool& never = spoilt != nullptr ? *spoilt : ignored;
  never = false;
  const std::string path = PathAppend(folder, name);
  // O_NONBLOCK keeps the call from waiting for a writer when the name is a named pipe. The checks
  // below use the open descriptor, so they apply to the very file that is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ELOOP is what O_NOFOLLOW gives for a symbolic link.
    never = errno == ELOOP;
    return Status::Failure(Describe(N_("cannot open %s: %s"), path, errno));
  }
  struct stat info {};
  std::string text;
  Status status = Status::Ok();
  if (::fstat(fd, &info) != 0) {
    status = Status::Failure(Describe(N_("cannot open %s: %s"), path, errno));
  } else if (!S_ISREG(info.st_mode)) {
    never = true;
    status = Status::Failure(FillIn(Translate("%s is not a regular file"), {path}));
  } else if (static_cast<std::uint64_t>(info.st_size) > kMaxPendingFileBytes) {
    never = true;
    status = TooLargeFailure(path, static_cast<std::uint64_t>(info.st_size), kMaxPendingFileBytes);
  } else {
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        status = Status::Failure(Describe(N_("cannot read %s: %s"), path, errno));
        break;
      }
      if (got == 0) {
        break;
      }
      text.append(buffer, static_cast<std::size_t>(got));
      // The size is tested again while reading, because the file may have grown since fstat.
      if (text.size() > kMaxPendingFileBytes) {
        never = true;
        status = TooLargeFailure(path, text.size(), kMaxPendingFileBytes);
        break;
      }
    }
  }
  ::close(fd);
  if (!status) {
    return status;
  }
  // `exercise` is first touched here, so a failure to open or read leaves it as it was; a failure
  // to parse does not.
  exercise.name = name;
  exercise.keys = std::make_unique<CKeyStatistics>();
  if (Status parsed = ParsePendingExercise(text, exercise.entry, *exercise.keys); !parsed) {
    never = true;
    return Status::Failure(path + ": " + parsed.reason());
  }
  return Status::Ok();
}

// With ".unreadable" added, the name no longer ends in ".exercise", so the file drops out of the
// list while its contents are kept.
void SetAsidePendingExercise(const std::string& folder, const std::string& name) {
  const std::string path = PathAppend(folder, name);
  ::rename(path.c_str(), (path + ".unreadable").c_str());
}

// Reports nothing; a file that could not be removed appears in the next list again.
void RemovePendingExercise(const std::string& folder, const std::string& name) {
  ::unlink(PathAppend(folder, name).c_str());
}

}  // namespace pellimore
