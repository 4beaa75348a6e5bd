#include "choice/ExerciseLibrary.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string_view>

#include "exercise/TextPieceReader.h"
#include "platform/ByteSource.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace pellimore {
namespace {

constexpr std::string_view kExerciseExtension = ".txt";
constexpr char kSeparator = '=';
// Large enough that reading costs little, small enough to stay in the cache while the
// block is checked and then counted.
constexpr std::size_t kReadBlock = std::size_t{256} * 1024;
// The block of a smaller file is its size and a byte more, so that the first read meets the
// end, but at least this much: a file may grow after it was opened.
constexpr std::size_t kSmallestBlock = 4096;

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) {
    return false;
  }
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// The order of a sorted list box: alphabetical with letter case ignored. Names equal but
// for case keep one fixed order (by their bytes), whatever order the folder lists them in.
bool ListBoxOrder(const ExerciseEntry& a, const ExerciseEntry& b) {
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  };
  if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                   folded)) {
    return true;
  }
  if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                   folded)) {
    return false;
  }
  return a.name < b.name;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsAscii(std::string_view bytes) {
  unsigned char any = 0;
  for (char c : bytes) {
    any |= static_cast<unsigned char>(c);
  }
  return any < 0x80;
}

// The word characters of the summary's word count (IsWordChar), so that the words counted
// before an exercise are the words its summary counts once it is typed.
bool IsWordByte(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '\'' ||
         (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}

// Sixteen bytes judged at once (the compiler's vector extension).
using Lanes = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);

// All ones in the lanes that hold a word character, zero in the others.
Lanes WordLanes(Lanes b) {
  const Lanes upper = b - static_cast<std::uint8_t>('A');
  const Lanes lower = b - static_cast<std::uint8_t>('a');
  return static_cast<Lanes>((upper < 26) | (lower < 26) | (b == '\'') |
                            ((b >= 0xC0) & (b != 0xD7) & (b != 0xF7)));
}

// Reads an exercise file's bytes in any number of blocks, as the exercise's reader reads
// its lines: the description runs up to the first piece of a line that begins with '='
// (a line is read in pieces of TextPieceReader::kLongestPiece bytes), that piece is the
// separator line and is skipped whole, and the bytes after it are counted.
class InfoCounter {
 public:
  void Feed(std::string_view bytes) {
    while (!bytes.empty()) {
      switch (phase_) {
        case Phase::kDescription:
          bytes.remove_prefix(TakeDescription(bytes));
          break;
        case Phase::kSeparator:
          bytes.remove_prefix(SkipSeparator(bytes));
          break;
        case Phase::kText:
          Count(bytes);
          return;
      }
    }
  }

  ExerciseInfo Result() && {
    ExerciseInfo info;
    info.description = std::move(description_);
    info.characters = Clamp(characters_);
    info.lines = Clamp(lines_);
    info.words = Clamp(words_);
    info.hasSeparator = phase_ != Phase::kDescription;
    // A carriage return at the very end stands before no line feed: it is typed.
    info.charactersToType = Clamp(characters_ - lines_ - crBeforeLf_);
    return info;
  }

 private:
  enum class Phase { kDescription, kSeparator, kText };

  static constexpr std::size_t kPiece = TextPieceReader::kLongestPiece;

  static std::int32_t Clamp(std::int64_t count) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
  }

  // The bytes of the description in `bytes`, up to the separator piece's '=' (taken too).
  std::size_t TakeDescription(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char byte = bytes[i];
      if (byte == kSeparator && column_ % kPiece == 0) {
        description_.append(bytes.substr(0, i));
        phase_ = Phase::kSeparator;
        column_ = 1;
        return i + 1;
      }
      column_ = byte == '\n' ? 0 : column_ + 1;
    }
    description_.append(bytes);
    return bytes.size();
  }

  // The rest of the separator piece: to its line feed, or to its last byte when the line
  // goes on in another piece.
  std::size_t SkipSeparator(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        phase_ = Phase::kText;
        return i + 1;
      }
      if (++column_ == kPiece) {
        phase_ = Phase::kText;
        return i + 1;
      }
    }
    return bytes.size();
  }

  // Each byte is judged with the byte before it, so no value is carried from byte to
  // byte and sixteen bytes are judged at once; this is what keeps a big file as fast to
  // count as wc counts it.
  void Count(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    characters_ += static_cast<std::int64_t>(size);
    lines_ += bytes[0] == '\n';
    words_ += !previousInWord_ && IsWordByte(bytes[0]);
    crBeforeLf_ += previousCr_ && bytes[0] == '\n';

    std::size_t i = 1;
    while (i + kLanes <= size) {
      // Each lane counts at most 255 blocks, so its one-byte sum cannot overflow.
      Lanes lineSums = {};
      Lanes wordSums = {};
      Lanes crSums = {};
      for (int block = 0; block < 255 && i + kLanes <= size; ++block, i += kLanes) {
        Lanes current;
        Lanes previous;
        std::memcpy(&current, bytes + i, kLanes);
        std::memcpy(&previous, bytes + i - 1, kLanes);
        // A comparison gives all ones where true, so subtracting it adds one.
        const Lanes lineFeeds = static_cast<Lanes>(current == '\n');
        lineSums -= lineFeeds;
        wordSums -= WordLanes(current) & ~WordLanes(previous);
        crSums -= lineFeeds & static_cast<Lanes>(previous == '\r');
      }
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        lines_ += lineSums[lane];
        words_ += wordSums[lane];
        crBeforeLf_ += crSums[lane];
      }
    }
    for (; i < size; ++i) {
      lines_ += bytes[i] == '\n';
      words_ += !IsWordByte(bytes[i - 1]) && IsWordByte(bytes[i]);
      crBeforeLf_ += bytes[i - 1] == '\r' && bytes[i] == '\n';
    }
    previousInWord_ = IsWordByte(bytes[size - 1]);
    previousCr_ = bytes[size - 1] == '\r';
  }

  Phase phase_ = Phase::kDescription;
  // The bytes read of the current line of the description, or of the separator piece.
  std::size_t column_ = 0;
  bool previousInWord_ = false;
  bool previousCr_ = false;
  std::string description_;
  std::int64_t characters_ = 0;
  std::int64_t lines_ = 0;
  std::int64_t words_ = 0;
  std::int64_t crBeforeLf_ = 0;
};

ExerciseInfo Unreadable(Status status) {
  ExerciseInfo info;
  info.status = std::move(status);
  return info;
}

}  // namespace

std::vector<ExerciseEntry> ListExercises(const std::string& folder) {
  std::vector<ExerciseEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return entries;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view fileName = entry->d_name;
    // ".txt" alone would be listed under an empty name.
    if (fileName.size() <= kExerciseExtension.size() ||
        !EndsWithIgnoringCase(fileName, kExerciseExtension)) {
      continue;
    }
    std::string path = PathAppend(folder, fileName);
    if (!IsRegularFile(path)) {
      continue;
    }
    entries.push_back({std::string(fileName.substr(0, fileName.size() - kExerciseExtension.size())),
                       std::move(path)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), ListBoxOrder);
  return entries;
}

std::vector<ExerciseEntry> ListExerciseFolders(const std::vector<std::string>& folders) {
  std::vector<ExerciseEntry> entries;
  for (const std::string& folder : folders) {
    std::vector<ExerciseEntry> added;
    for (ExerciseEntry& entry : ListExercises(folder)) {
      const auto sameName = [&entry](const ExerciseEntry& listed) {
        return listed.name == entry.name;
      };
      const auto same = std::find_if(entries.begin(), entries.end(), sameName);
      if (same == entries.end()) {
        added.push_back(std::move(entry));
        continue;
      }
      // "Drills.txt" and "Drills.TXT" of one folder are both listed as "Drills"; the
      // entry that takes the place stands for all of them.
      entries.erase(std::remove_if(same + 1, entries.end(), sameName), entries.end());
      *same = std::move(entry);
    }
    std::move(added.begin(), added.end(), std::back_inserter(entries));
  }
  return entries;
}

int OfferExerciseFile(std::vector<ExerciseEntry>& entries, const std::string& path) {
  struct stat wanted {};
  if (::stat(path.c_str(), &wanted) == 0) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      struct stat listed {};
      if (::stat(entries[i].path.c_str(), &listed) == 0 && listed.st_dev == wanted.st_dev &&
          listed.st_ino == wanted.st_ino) {
        return static_cast<int>(i);
      }
    }
  }
  // Not listed, or not there at all: it is offered anyway, and selecting it shows why it
  // cannot be read.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string full = error ? path : absolute.lexically_normal().string();
  entries.push_back({PathRemoveExtension(PathFindFileName(full)), std::move(full)});
  return static_cast<int>(entries.size()) - 1;
}

ExerciseInfo ReadExerciseInfo(const std::string& path) {
  FileSource file;
  if (Status status = file.Open(path); !status) {
    return Unreadable(std::move(status));
  }
  return ReadExerciseInfo(file);
}

ExerciseInfo ReadExerciseInfo(ByteSource& source) {
  // Plain ASCII, the usual case, is counted as it streams by. A non-ASCII byte means the
  // file may be UTF-8, which can only be told from the whole file, so it is then read
  // whole and converted first.
  if (source.size() > kMaxExerciseFileBytes) {
    return Unreadable(TooLargeFailure(source.name(), source.size(), kMaxExerciseFileBytes));
  }
  InfoCounter counter;
  std::string block(std::clamp(source.size() + 1, kSmallestBlock, kReadBlock), '\0');
  std::size_t counted = 0;
  for (;;) {
    std::size_t got = 0;
    if (Status status = source.Read(block.data(), block.size(), got); !status) {
      return Unreadable(std::move(status));
    }
    if (got == 0) {
      return std::move(counter).Result();
    }
    // The same limit as typing the exercise, for a file that grows while it is counted.
    counted += got;
    if (counted > kMaxExerciseFileBytes) {
      return Unreadable(TooLargeFailure(source.name(), counted, kMaxExerciseFileBytes));
    }
    const std::string_view bytes(block.data(), got);
    if (!IsAscii(bytes)) {
      break;
    }
    counter.Feed(bytes);
  }

  std::string whole;
  if (Status status = source.Rewind(); !status) {
    return Unreadable(std::move(status));
  }
  if (Status status = ReadRest(source, whole, kMaxExerciseFileBytes); !status) {
    return Unreadable(std::move(status));
  }
  InfoCounter decoded;
  decoded.Feed(DecodeTextFile(whole));
  return std::move(decoded).Result();
}

}  // namespace pellimore
