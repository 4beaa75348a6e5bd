/*
 * Finds spelling mistakes in a word list by running hunspell as a child process. The words go out
 * as UTF-8 in a scratch file, and the lines that come back are converted to Windows-1252 again, so
 * that a caller can compare them with its own words. The result is a set, so a word reported twice
 * appears once.
 */
#include "tests/data/Spelling.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "platform/CodePage.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore::test_support {

std::string HunspellDictionary(const std::string& code) {
  static const std::map<std::string, std::string> kDictionaries = {
      {"en-US", "en_US"}, {"en-GB", "en_GB"}, {"de", "de_DE"}, {"fr", "fr_FR"}, {"es", "es_ES"}};
  const auto found = kDictionaries.find(code);
  return found != kDictionaries.end() ? found->second : code;
}

std::set<std::string> Misspelled(const std::string& dictionary,
                                 const std::vector<std::string>& words) {
  ScratchFolder folder;
  std::string text;
  for (const std::string& word : words) {
    text += Cp1252ToUtf8(word);
    text += '\n';
  }
  const std::string input = folder.Write("words.txt", text);
  // The words are handed over in a file, one a line, and hunspell lists those it rejects.
  const std::string command = "hunspell -d " + dictionary + " -l -i utf-8 < '" + input + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run hunspell";
    return {words.begin(), words.end()};
  }
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  // The command joins hunspell's error output to its list, so after a failing exit `output` can
  // hold the message that explains it, and it is shown instead of being read as rejected words.
  if (status != 0) {
    ADD_FAILURE() << "hunspell -d " << dictionary << " failed: " << output;
    return {words.begin(), words.end()};
  }
  std::set<std::string> rejected;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = output.find('\n', start);
    // Without a final line feed `end` is npos, and substr then takes the rest of the output.
    const std::string line = output.substr(start, end - start);
    if (!line.empty()) {
      rejected.insert(Utf8ToCp1252(line));
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return rejected;
}

}  // namespace pellimore::test_support
