/*
 * Keeps a row of words whose length is set at construction and checks each index before use. A bad
 * index shows a message box and the program goes on: Get answers "bad string", while Set and Swap
 * change nothing.
 */
#include "results/Course.h"

#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace pellimore {

namespace {

// TRANSLATORS: an error inside the course's making that should never be seen.
constexpr const char* kOutOfRange = N_("STRING OUT OF RANGE!!!");
constexpr const char* kBadString = "bad string";

}  // namespace

// Without the test a negative count would turn into a huge size_t.
WordArray::WordArray(int count) : m_words(count > 0 ? static_cast<std::size_t>(count) : 0) {}

bool WordArray::InRange(long long index) const {
  if (index >= 0 && index < static_cast<long long>(m_words.size())) {
    return true;
  }
  ShowMessageBox(kAppTitle, Translate(kOutOfRange));
  return false;
}

std::string WordArray::Get(int index) const {
  return InRange(index) ? m_words[static_cast<std::size_t>(index)] : kBadString;
}

void WordArray::Set(int index, std::string word) {
  if (InRange(index)) {
    m_words[static_cast<std::size_t>(index)] = std::move(word);
  }
}

void WordArray::Swap(int first, int second) {
  if (InRange(first) && InRange(second)) {
    std::swap(m_words[static_cast<std::size_t>(first)], m_words[static_cast<std::size_t>(second)]);
  }
}

}  // namespace pellimore
