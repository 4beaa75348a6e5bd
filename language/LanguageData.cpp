#include "language/LanguageData.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <set>
#include <string_view>
#include <system_error>

#include "exercise/TypingExercise.h"
#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

// Lines are read in pieces of this many bytes, as the other readers read theirs: a longer
// line comes out as several lines, each read on its own.
constexpr std::size_t kLinePiece = 254;
constexpr std::string_view kFileSuffix = ".txt";

bool IsWord(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return IsWordChar(static_cast<unsigned char>(c));
  });
}

// A count: decimal digits only, and no more than 64 bits hold.
bool ParseCount(std::string_view text, std::uint64_t& count) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size();
}

// "KEYS COUNT" with exactly `length` key bytes, none of them a space or a control.
bool ParseCounted(std::string_view rest, std::size_t length, std::string_view& keys,
                  std::uint64_t& count) {
  if (rest.size() < length + 2 || rest[length] != ' ') {
    return false;
  }
  keys = rest.substr(0, length);
  if (!std::all_of(keys.begin(), keys.end(),
                   [](char c) { return static_cast<unsigned char>(c) > ' '; })) {
    return false;
  }
  return ParseCount(rest.substr(length + 1), count);
}

class LanguageParser {
 public:
  explicit LanguageParser(LanguageData& data) : data_(data) {}

  void Line(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (line.empty() || line.front() == '#' || colon == std::string_view::npos) {
      return;
    }
    const std::string_view kind = line.substr(0, colon);
    const std::string_view rest = line.substr(colon + 1);
    if (kind == "code") {
      if (IsCode(rest)) {
        data_.code = rest;
      }
    } else if (kind == "name") {
      if (!rest.empty()) {
        data_.name = rest;
      }
    } else if (kind == "word") {
      Word(rest);
    } else if (kind == "phrase") {
      Phrase(rest);
    } else if (kind == "letter") {
      std::string_view keys;
      std::uint64_t count = 0;
      if (ParseCounted(rest, 1, keys, count)) {
        data_.letterCounts[static_cast<unsigned char>(keys[0])] = count;
      }
    } else if (kind == "pair") {
      std::string_view keys;
      std::uint64_t count = 0;
      if (ParseCounted(rest, 2, keys, count)) {
        data_.pairCounts[static_cast<unsigned char>(keys[0]) * kByteValues +
                         static_cast<unsigned char>(keys[1])] = count;
      }
    }
  }

 private:
  // Letters, digits and "-" only, as "en-GB": a code names files and settings.
  static bool IsCode(std::string_view code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
  }

  void Word(std::string_view word) {
    if (!IsWord(word)) {
      return;
    }
    std::string owned(word);
    // A word listed twice keeps its first (its most common) place.
    if (seen_.insert(owned).second) {
      data_.words.push_back(std::move(owned));
    }
  }

  // Words separated by single spaces, and the punctuation of running text; no controls,
  // and no space at either end, so that a phrase joins others with one space.
  void Phrase(std::string_view phrase) {
    if (phrase.empty() || phrase.front() == ' ' || phrase.back() == ' ' ||
        phrase.find("  ") != std::string_view::npos ||
        !std::all_of(phrase.begin(), phrase.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= ' ' && c != 0x7F; })) {
      return;
    }
    data_.phrases.emplace_back(phrase);
  }

  LanguageData& data_;
  std::set<std::string, std::less<>> seen_;
};

}  // namespace

std::vector<unsigned char> LanguageData::LettersByFrequency() const {
  std::vector<unsigned char> letters;
  for (int byte = 0; byte < kByteValues; ++byte) {
    if (IsWordChar(byte) && letterCounts[static_cast<std::size_t>(byte)] > 0) {
      letters.push_back(static_cast<unsigned char>(byte));
    }
  }
  std::stable_sort(letters.begin(), letters.end(), [this](unsigned char a, unsigned char b) {
    return letterCounts[a] > letterCounts[b];
  });
  return letters;
}

Status ReadLanguageData(ByteSource& source, LanguageData& data) {
  data = LanguageData{};
  std::string bytes;
  // A file that is larger than the limit, or grows past it while it is read, is refused
  // as every reader refuses one (TooLargeReason).
  if (Status status = ReadRest(source, bytes, kMaxLanguageFileBytes); !status) {
    return status;
  }
  const std::string text = DropCarriageReturns(DecodeTextFile(bytes));
  bytes.clear();
  bytes.shrink_to_fit();
  LanguageParser parser(data);
  LinePieces pieces(text, kLinePiece);
  std::string_view piece;
  while (pieces.Next(piece)) {
    parser.Line(LineText(piece));
  }
  if (data.name.empty()) {
    data.name = data.code;
  }
  return Status::Ok();
}

Status ReadLanguageFolder(const std::string& folder, std::vector<LanguageData>& languages) {
  languages.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return Status::Failure(folder + ": " + std::generic_category().message(errno));
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > kFileSuffix.size() && name.ends_with(kFileSuffix) && name.front() != '.') {
      names.emplace_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());

  Status outcome = Status::Ok();
  for (const std::string& name : names) {
    const std::string path = PathAppend(folder, name);
    FileSource file;
    LanguageData data;
    Status status = file.Open(path);
    if (status) {
      status = ReadLanguageData(file, data);
    }
    if (!status) {
      // One file that cannot be read costs its own language, not the others.
      outcome = status;
      continue;
    }
    if (data.code.empty()) {
      data.code = name.substr(0, name.size() - kFileSuffix.size());
      if (data.name.empty()) {
        data.name = data.code;
      }
    }
    const bool known =
        std::any_of(languages.begin(), languages.end(),
                    [&](const LanguageData& other) { return other.code == data.code; });
    if (!known) {
      languages.push_back(std::move(data));
    }
  }
  std::stable_sort(languages.begin(), languages.end(),
                   [](const LanguageData& a, const LanguageData& b) { return a.code < b.code; });
  return outcome;
}

std::string LanguageDisplayName(const std::string& name, LanguageNameUse use) {
  static constexpr const char* kListed[] = {
      // TRANSLATORS: the languages of the shipped courses, as the start wizard lists them.
      NC_("language", "English (American)"), NC_("language", "English (British)"),
      NC_("language", "French"), NC_("language", "German"), NC_("language", "Spanish")};
  static constexpr const char* kInSentence[] = {
      // TRANSLATORS: the same inside a sentence, "Lesson 1 of 27 of the French AZERTY course in
      // French: ...", where your language may spell it in small letters.
      NC_("language in a sentence", "English (American)"),
      NC_("language in a sentence", "English (British)"), NC_("language in a sentence", "French"),
      NC_("language in a sentence", "German"), NC_("language in a sentence", "Spanish")};
  const bool listed = use == LanguageNameUse::kListed;
  const char* context = listed ? "language" : "language in a sentence";
  for (const char* shipped : listed ? kListed : kInSentence) {
    if (name == shipped) {
      return Utf8ToCp1252(TranslateIn(context, shipped));
    }
  }
  return name;
}

}  // namespace pellimore
