#include "language/LanguageData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteSource.h"
#include "platform/TextFile.h"
#include "tests/support/AwkwardInput.h"
#include "tests/support/FailingSource.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ForEachAwkwardInput;
using test_support::HasOutcome;
using test_support::ScratchFolder;
using test_support::Target;
using namespace std::string_literals;

LanguageData Read(const std::string& bytes, std::size_t longestRead = 0) {
  MemorySource source("de.txt", bytes, longestRead);
  LanguageData data;
  EXPECT_TRUE(ReadLanguageData(source, data));
  return data;
}

TEST(LanguageData, ReadsEveryKindOfLineAndConvertsUtf8) {
  const std::string file =
      "# a comment: word:skipped\n"
      "code:de\n"
      "name:German\n"
      "letter:e 170\n"
      "letter:\xC3\xA4 9\n"
      "pair:er 40\n"
      "pair:\xC3\xA4u 3\n"
      "word:der\n"
      "word:Gr\xC3\xB6\xC3\x9F"
      "e\n"
      "word:und\n"
      "phrase:der Hund und die Katze\n";
  for (const std::size_t longestRead : {0, 1, 7}) {
    SCOPED_TRACE(longestRead);
    const LanguageData data = Read(file, longestRead);
    EXPECT_EQ(data.code, "de");
    EXPECT_EQ(data.name, "German");
    EXPECT_EQ(data.words, (std::vector<std::string>{"der",
                                                    "Gr\xF6\xDF"
                                                    "e",
                                                    "und"}));
    EXPECT_EQ(data.phrases, std::vector<std::string>{"der Hund und die Katze"});
    EXPECT_EQ(data.letterCounts['e'], 170u);
    EXPECT_EQ(data.letterCounts[0xE4], 9u);
    EXPECT_EQ(data.PairCount('e', 'r'), 40u);
    EXPECT_EQ(data.PairCount(0xE4, 'u'), 3u);
    EXPECT_EQ(data.PairCount('r', 'e'), 0u);
  }
}

// Lines that do not fit the format are skipped one by one; the lines around them are read.
struct LineCase {
  const char* name;
  std::string line;
  std::vector<std::string> words;
  std::vector<std::string> phrases;
  std::uint64_t letterE;
  std::uint64_t pairTh;
};

const LineCase kLines[] = {
    {"WordWithSpace", "word:two words", {}, {}, 0, 0},
    {"WordWithDigit", "word:b4", {}, {}, 0, 0},
    {"EmptyWord", "word:", {}, {}, 0, 0},
    {"WordTwiceKeepsItsFirstPlace",
     "word:alpha\nword:beta\nword:alpha",
     {"alpha", "beta"},
     {},
     0,
     0},
    {"WordWithApostrophe", "word:don't", {"don't"}, {}, 0, 0},
    {"UnknownKind", "verb:run", {}, {}, 0, 0},
    {"NoColon", "the", {}, {}, 0, 0},
    {"CommentedOut", "#word:the", {}, {}, 0, 0},
    {"KindInCapitals", "WORD:the", {}, {}, 0, 0},
    {"PhraseWithDoubleSpace", "phrase:a  b", {}, {}, 0, 0},
    {"PhraseWithLeadingSpace", "phrase: a b", {}, {}, 0, 0},
    {"PhraseWithTrailingSpace", "phrase:a b ", {}, {}, 0, 0},
    {"PhraseWithTab", "phrase:a\tb", {}, {}, 0, 0},
    {"PhraseWithPunctuation", "phrase:Yes, it is.", {}, {"Yes, it is."}, 0, 0},
    {"LetterCount", "letter:e 12", {}, {}, 12, 0},
    {"LetterLaterLineWins", "letter:e 12\nletter:e 5", {}, {}, 5, 0},
    {"LetterNegative", "letter:e -3", {}, {}, 0, 0},
    {"LetterNoCount", "letter:e", {}, {}, 0, 0},
    {"LetterTwoBytes", "letter:ee 3", {}, {}, 0, 0},
    {"LetterSpace", "letter:  3", {}, {}, 0, 0},
    {"LetterLargestCount", "letter:e 18446744073709551615", {}, {}, 18446744073709551615u, 0},
    {"LetterCountOverflows", "letter:e 18446744073709551616", {}, {}, 0, 0},
    {"LetterCountWithSign", "letter:e +3", {}, {}, 0, 0},
    {"LetterCountAndJunk", "letter:e 3x", {}, {}, 0, 0},
    {"PairCount", "pair:th 7", {}, {}, 0, 7},
    {"PairOneByte", "pair:t 7", {}, {}, 0, 0},
    {"PairNoSpace", "pair:th7", {}, {}, 0, 0},
    {"NulEndsTheLine", "word:ab\0cd"s, {"ab"}, {}, 0, 0},
    {"LongLineReadInPieces", "word:" + std::string(300, 'a'), {std::string(249, 'a')}, {}, 0, 0},
};

TEST(LanguageData, SkipsLinesThatDoNotFitTheFormat) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.name);
    const LanguageData data = Read("code:xx\n" + c.line + "\nword:zebra\n");
    std::vector<std::string> words = c.words;
    words.push_back("zebra");
    EXPECT_EQ(data.code, "xx");
    EXPECT_EQ(data.words, words);
    EXPECT_EQ(data.phrases, c.phrases);
    EXPECT_EQ(data.letterCounts['e'], c.letterE);
    EXPECT_EQ(data.PairCount('t', 'h'), c.pairTh);
  }
}

TEST(LanguageData, CodeIsLettersDigitsAndDashesAndNameFallsBackToIt) {
  struct Case {
    const char* file;
    const char* code;
    const char* name;
  };
  const Case kCases[] = {
      {"code:en-GB\n", "en-GB", "en-GB"},
      {"code:en GB\n", "", ""},
      {"code:../etc\n", "", ""},
      {"code:\n", "", ""},
      {"code:en\ncode:fr\nname:French\n", "fr", "French"},
      {"name:\ncode:es\n", "es", "es"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const LanguageData data = Read(c.file);
    EXPECT_EQ(data.code, c.code);
    EXPECT_EQ(data.name, c.name);
  }
}

TEST(LanguageData, LettersByFrequencyAreWordCharactersMostFrequentFirst) {
  LanguageData data;
  data.letterCounts['a'] = 5;
  data.letterCounts['n'] = 9;
  data.letterCounts['e'] = 9;
  data.letterCounts[0xE9] = 2;  // é
  data.letterCounts['3'] = 50;
  data.letterCounts[' '] = 80;
  data.letterCounts[0xD7] = 60;  // the multiplication sign
  data.letterCounts['z'] = 0;
  EXPECT_EQ(data.LettersByFrequency(), (std::vector<unsigned char>{'e', 'n', 'a', 0xE9}));
  EXPECT_TRUE(LanguageData{}.LettersByFrequency().empty());
}

// Awkward input: the answer the reading rules give, never a crash or a hang.
struct LanguageRead {
  const char* code;
  std::size_t words;
};
using BadCase = test_support::AwkwardCase<LanguageRead>;

const BadCase kBadInput[] = {
    {"EmptyFile", Target::kFile, "", nullptr, {"", 0}},
    {"Binary", Target::kFile, "\x01\xFF\xFE\x80:word:", nullptr, {"", 0}},
    {"CarriageReturnsOfCrLf", Target::kFile, "code:fr\r\nword:le\r\n", nullptr, {"fr", 1}},
    {"CarriageReturnsWithoutLineFeeds", Target::kFile, "code:fr\rword:le\r", nullptr, {"", 0}},
    {"ByteOrderMark",
     Target::kFile,
     "\xEF\xBB\xBF"
     "code:fr\nword:\xC3\xA9t\xC3\xA9\n",
     nullptr,
     {"fr", 1}},
    {"InvalidUtf8KeptAsBytes", Target::kFile, "code:es\nword:a\xC3(o\n", nullptr, {"es", 0}},
    {"TenMegabyteLine", Target::kFile, "word:" + std::string(10'000'000, 'x'), nullptr, {"", 1}},
    {"Missing", Target::kMissing, "", "missing.txt: No such file or directory", {"", 0}},
    {"Folder", Target::kFolder, "", "folder.txt: Is a directory", {"", 0}},
    {"Pipe", Target::kPipe, "", "pipe.txt: not a regular file", {"", 0}},
};

TEST(LanguageData, AwkwardInputGivesTheRulesAnswer) {
  ForEachAwkwardInput(kBadInput, [](const BadCase& c, const std::string& path) {
    LanguageData data;
    data.words = {"stale"};
    FileSource file;
    Status status = file.Open(path);
    if (status) {
      status = ReadLanguageData(file, data);
    }
    EXPECT_TRUE(HasOutcome(status, path, c.reason));
    if (status) {
      EXPECT_EQ(data.code, c.expected.code);
      EXPECT_EQ(data.words.size(), c.expected.words);
    }
  });
}

// A source that claims to be empty when opened but then gives more than the limit, as a
// file that grows while it is read.
class GrowingSource final : public ByteSource {
 public:
  const std::string& name() const override { return name_; }
  std::size_t size() const override { return 0; }
  Status Read(char* buffer, std::size_t capacity, std::size_t& got) override {
    got = std::min<std::size_t>(capacity, 4096);
    if (given_ > kMaxLanguageFileBytes) {
      got = 0;
    }
    std::fill(buffer, buffer + got, 'a');
    given_ += got;
    return Status::Ok();
  }
  Status Rewind() override {
    given_ = 0;
    return Status::Ok();
  }

 private:
  std::string name_ = "growing.txt";
  std::size_t given_ = 0;
};

TEST(LanguageData, FileTooLargeOrFailingIsRefusedAndLeavesNothing) {
  {
    const std::string big = "code:en\n" + std::string(kMaxLanguageFileBytes, 'a');
    MemorySource source("big.txt", big);
    LanguageData data;
    const Status status = ReadLanguageData(source, data);
    EXPECT_EQ(status.reason(), "big.txt is too large (17 MB; at most 16 MB)");
    EXPECT_TRUE(data.code.empty());
  }
  {
    GrowingSource source;
    LanguageData data;
    const Status status = ReadLanguageData(source, data);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(IsTooLarge(status)) << status.reason();
    EXPECT_TRUE(status.reason().starts_with("growing.txt is too large ("));
  }
  {
    const std::string exact = std::string(kMaxLanguageFileBytes - 8, '#') + "\ncode:en";
    MemorySource source("exact.txt", exact);
    LanguageData data;
    EXPECT_TRUE(ReadLanguageData(source, data));
    EXPECT_EQ(data.code, "en");
  }
  {
    test_support::FailingSource source("broken.txt", "code:en\nword:the\n", 10);
    LanguageData data;
    data.words = {"stale"};
    const Status status = ReadLanguageData(source, data);
    EXPECT_EQ(status.reason(), "broken.txt: Input/output error");
    EXPECT_TRUE(data.code.empty());
    EXPECT_TRUE(data.words.empty());
  }
}

TEST(LanguageData, FolderIsReadSortedByCodeAndOneBadFileCostsOnlyItself) {
  ScratchFolder folder;
  folder.Write("zz-german.txt", "code:de\nname:German\nword:und\n");
  folder.Write("a-english.txt", "code:en\nword:the\n");
  folder.Write("again.txt", "code:de\nname:Second German\n");
  folder.Write("fr.txt", "word:le\n");
  folder.Write("notes.md", "code:xx\n");
  folder.Write(".hidden.txt", "code:yy\n");
  const std::string broken = folder.MakeFolder("broken.txt");

  std::vector<LanguageData> languages;
  const Status status = ReadLanguageFolder(folder.path(), languages);
  EXPECT_EQ(status.reason(), broken + ": Is a directory");
  std::vector<std::string> codes;
  for (const LanguageData& language : languages) {
    codes.push_back(language.code + "=" + language.name);
  }
  // "again.txt" comes before "zz-german.txt" in file order, so its German is the one kept.
  EXPECT_EQ(codes, (std::vector<std::string>{"de=Second German", "en=en", "fr=fr"}));

  const std::string missing = folder.File("missing");
  EXPECT_EQ(ReadLanguageFolder(missing, languages).reason(),
            missing + ": No such file or directory");
  EXPECT_TRUE(languages.empty());
}

}  // namespace
}  // namespace pellimore
