#include "results/Course.h"

namespace pellimore {

void RankedKeyList::Insert(unsigned char key, float score, float second) {
  if (m_count >= kCapacity) {
    return;
  }
  int at = 0;
  // A NaN second score compares false, so it never stops the walk among equal scores.
  while (at < m_count && !(score > m_entries[at].score ||
                           (score == m_entries[at].score && second >= m_entries[at].second))) {
    ++at;
  }
  for (int i = m_count; i > at; --i) {
    m_entries[i] = m_entries[i - 1];
  }
  m_entries[at] = Entry{key, score, second};
  ++m_count;
}

int RankedKeyList::GetKeyString(std::string& keys) const {
  keys.clear();
  int firstZero = m_count;
  for (int i = 0; i < m_count; ++i) {
    keys += static_cast<char>(m_entries[i].key);
    if (firstZero == m_count && m_entries[i].score == 0.0f) {
      firstZero = i;
    }
  }
  return firstZero;
}

}  // namespace pellimore
