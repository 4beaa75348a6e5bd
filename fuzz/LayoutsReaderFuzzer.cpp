// Feeds arbitrary bytes to the reader of fingers.txt, from memory, and asks the table every
// question the program asks it.
//
// The key of a character is asked for every character on one input in kEveryCharacterShare
// and for one character in kCharacterStride on the others (which ones, chosen by the
// input): a search of every key string per character was most of the time of an input.
// Inputs run as files (a replay) are asked every character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "settings/KeyboardLayouts.h"

using namespace pellimore;

namespace {

constexpr std::uint32_t kEveryCharacterShare = 16;
constexpr int kCharacterStride = 8;

// The answer for every character, made plainly from the key strings of the layout: the
// first key of the first string that holds the character, or 0. One pass over the strings
// rather than a search of them per character keeps the check from costing more than the
// reading it checks.
PELLIMORE_FUZZ_REFERENCE std::array<unsigned char, 256> PlainAnswers(const KeyboardLayout* layout) {
  std::array<unsigned char, 256> answers{};
  std::array<bool, 256> found{};
  if (layout == nullptr) {
    return answers;
  }
  for (const std::string& keys : layout->m_fingers) {
    for (const char key : keys) {
      const auto ch = static_cast<unsigned char>(key);
      if (!found[ch]) {
        found[ch] = true;
        answers[ch] = static_cast<unsigned char>(keys[0]);
      }
    }
  }
  return answers;
}

void CheckAnswers(const CKeyboardLayouts& layouts, std::uint32_t hash) {
  const KeyboardLayout* current =
      layouts.m_count > 0 ? &layouts.m_entries[static_cast<std::size_t>(layouts.m_current)]
                          : nullptr;
  const std::array<unsigned char, 256> answers = PlainAnswers(current);
  const bool every = fuzz::InShare(hash, kEveryCharacterShare);
  const int step = every ? 1 : kCharacterStride;
  for (int code = every ? 0 : static_cast<int>(hash % kCharacterStride); code < 256; code += step) {
    const auto ch = static_cast<unsigned char>(code);
    fuzz::Check(layouts.FirstKeyOfFinger(ch) == answers[ch],
                "the answer is not the first key of the first string holding the character");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::NoteWhatIsRun(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource file = fuzz::WholeInput(data, size);
  CKeyboardLayouts layouts;
  fuzz::Check(layouts.Load(file).ok(), "a readable layouts file is reported unreadable");

  fuzz::Check(
      layouts.m_count >= 0 && static_cast<std::size_t>(layouts.m_count) == layouts.m_entries.size(),
      "m_count differs from the layouts held");
  fuzz::Check(layouts.m_current == 0, "Load moved the current layout");
  for (const KeyboardLayout& layout : layouts.m_entries) {
    fuzz::Check(layout.m_name.find('\n') == std::string::npos, "a name holds a line feed");
    fuzz::Check(layout.m_fingers[kFingerStrings - 1].empty(), "the ninth key string is filled");
    for (const std::string& keys : layout.m_fingers) {
      fuzz::Check(keys.find('\n') == std::string::npos, "a key string holds a line feed");
    }
  }

  const std::vector<std::string> names = layouts.Names();
  fuzz::Check(names.size() == static_cast<std::size_t>(layouts.m_count), "Names misses a layout");
  for (std::size_t i = 0; i < names.size(); ++i) {
    fuzz::Check(names[i] == layouts.m_entries[i].m_name, "Names out of table order");
  }

  const std::uint32_t hash = fuzz::InputHash(data, size);
  CheckAnswers(layouts, hash);
  fuzz::Check(!layouts.Select(-1) && !layouts.Select(layouts.m_count), "Select out of range");
  if (layouts.m_count > 1) {
    fuzz::Check(layouts.Select(layouts.m_count - 1), "Select of the last layout refused");
    CheckAnswers(layouts, hash);
  }
  return 0;
}
