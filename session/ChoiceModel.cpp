/*
 * Holds what can be chosen before an exercise starts: an entry, a keyboard layout, a course
 * language and a profile. The entries lie in three blocks, m_generated first, then m_courseLessons
 * lessons, then m_texts, and m_selected indexes the whole list. A new layout looks up its language
 * and lists the course again; a new language is remembered for the layout and does the same. Code
 * that resizes a block ahead of the selection has to shift m_selected with it.
 */
#include "session/ChoiceModel.h"

#include <algorithm>
#include <cwctype>

#include "platform/CodePage.h"
#include "platform/Translate.h"
#include "session/CourseLessons.h"

namespace pellimore {
namespace {

// The first character of a UTF-8 name, or 0 when it is empty or not UTF-8.
char32_t FirstCharacter(const std::string& name) {
  char32_t first = 0;
  if (name.empty()) {
    return 0;
  }
  return DecodeUtf8Char(name, first) > 0 ? first : 0;
}

// towlower follows the C locale of the process, so whether accented letters fold depends on that
// locale.
char32_t Folded(char32_t ch) {
  return static_cast<char32_t>(std::towlower(static_cast<wint_t>(ch)));
}

}  // namespace

// m_entries starts as a copy of m_texts, so the class must declare m_texts first. lessons may be
// null, which leaves the list without a course; otherwise it is kept as a bare pointer and must
// outlive the model.
ChoiceModel::ChoiceModel(const std::vector<std::string>& exercisesFolders,
                         const CKeyboardLayouts& layouts, CourseLessons* lessons,
                         const CKeyboardGeometry* geometry)
    : m_lessons(lessons),
      m_geometry(geometry),
      m_layoutTable(layouts.m_entries),
      m_texts(ListExerciseFolders(exercisesFolders)),
      m_entries(m_texts),
      m_layoutNames(layouts.Names()) {
  if (m_lessons != nullptr) {
    for (const LanguageData& language : m_lessons->languages()) {
      m_languageNames.push_back(LanguageDisplayName(language.name));
    }
  }
  // Set to -1 first so that PickLayout(0) sees a change; it returns early when the index is
  // already the current one.
  m_layout = -1;
  PickLayout(m_layoutNames.empty() ? -1 : 0);
}

// A valid offered index wins over the last exercise. Of 10 entries, a last entry 4 typed to its
// end without repeating leads to 5, a finished 9 stays at 9, and a remembered 12 falls back to 0.
int EntryToSelect(int entryCount, int offered, const LastExercise& last) {
  if (entryCount <= 0) {
    return -1;
  }
  if (offered >= 0 && offered < entryCount) {
    return offered;
  }
  if (last.entry < 0 || last.entry >= entryCount) {
    return 0;
  }
  if (last.typedToEnd && !last.repeats) {
    return std::min(last.entry + 1, entryCount - 1);
  }
  return last.entry;
}

std::string ChoiceModel::languageCode() const {
  if (m_lessons == nullptr || m_language < 0) {
    return {};
  }
  return m_lessons->languages()[static_cast<std::size_t>(m_language)].code;
}

void ChoiceModel::ListCourse() {
  std::vector<ExerciseEntry> course;
  if (m_lessons != nullptr && m_geometry != nullptr && m_layout >= 0 && m_language >= 0 &&
      m_layout < static_cast<int>(m_layoutTable.size())) {
    course = m_lessons->Lessons(*m_geometry, m_layoutTable[static_cast<std::size_t>(m_layout)],
                                languageCode());
  }
  // The generated entries (practice, the timed tests) stay first, whatever the course.
  const int generated = static_cast<int>(m_generated.size());
  const int before = m_courseLessons;
  const int now = static_cast<int>(course.size());
  m_entries.resize(static_cast<std::size_t>(generated));
  m_entries.insert(m_entries.end(), course.begin(), course.end());
  m_entries.insert(m_entries.end(), m_texts.begin(), m_texts.end());
  m_courseLessons = now;
  if (m_selected < generated) {
    if (m_selected >= 0) {
      Refresh();
    }
    return;
  }
  int inList = m_selected - generated;
  // A selected text stays selected: with 2 generated entries and a course growing from 10 to 12
  // lessons, index 15 is 13 behind the generated block, becomes 15 there and ends as 17. A
  // selected lesson keeps its place or drops to the last one left; an empty course gives -1, no
  // selection.
  if (inList >= before) {
    inList += now - before;
  } else {
    inList = std::min(inList, now - 1);
  }
  m_selected = inList < 0 ? -1 : generated + inList;
  if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) {
    m_selected = -1;
    m_info = ExerciseInfo{};
    return;
  }
  Refresh();
}

void ChoiceModel::PickLanguage(int index) {
  if (m_lessons == nullptr || index < 0 || index >= static_cast<int>(m_languageNames.size())) {
    return;
  }
  m_language = index;
  if (m_layout >= 0) {
    m_lessons->Remember(m_layoutNames[static_cast<std::size_t>(m_layout)], languageCode());
  }
  ListCourse();
}

void ChoiceModel::StepLanguage(int step) {
  if (m_languageNames.empty()) {
    return;
  }
  PickLanguage(m_language < 0 ? 0
                              : std::clamp(m_language + step, 0,
                                           static_cast<int>(m_languageNames.size()) - 1));
}

const ExerciseEntry* ChoiceModel::selectedEntry() const {
  return m_selected >= 0 ? &m_entries[static_cast<std::size_t>(m_selected)] : nullptr;
}

void ChoiceModel::Select(int index) {
  // std::clamp needs a low bound no higher than the high one; an empty list would give it 0 and
  // -1.
  if (m_entries.empty()) {
    return;
  }
  m_selected = std::clamp(index, 0, static_cast<int>(m_entries.size()) - 1);
  Refresh();
}

void ChoiceModel::Step(int step) {
  Select(m_selected < 0 ? 0 : m_selected + step);
}

// The search starts behind the selection and wraps: of 5 entries with 3 selected it tries 4, 0, 1,
// 2 and then 3 itself, so repeated presses walk through the matches. The max() evens out values
// below -1, which OfferGenerated can leave.
void ChoiceModel::SelectByLetter(char32_t letter) {
  const int count = static_cast<int>(m_entries.size());
  for (int step = 1; step <= count; ++step) {
    const int index = (std::max(m_selected, -1) + step + count) % count;
    const char32_t first = FirstCharacter(m_entries[static_cast<std::size_t>(index)].name);
    if (first != 0 && Folded(first) == Folded(letter)) {
      Select(index);
      return;
    }
  }
}

bool ChoiceModel::SelectByNumber(const std::string& digits) {
  const auto value = [](std::string_view text) {
    std::size_t end = 0;
    // Nine digits at most, so the number fits a 32-bit int and std::stoi cannot throw. Only
    // leading digits count: "007" matches 7, and a name without any gives -1, which no wanted
    // number equals.
    while (end < text.size() && end < 9 && text[end] >= '0' && text[end] <= '9') {
      ++end;
    }
    return end == 0 ? -1 : std::stoi(std::string(text.substr(0, end)));
  };
  const int wanted = value(digits);
  if (wanted < 0) {
    return false;
  }
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (value(m_entries[i].name) == wanted) {
      Select(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

int ChoiceModel::Offer(const std::string& path) {
  // A lesson of the course is offered as itself; any other file among the texts, where it
  // stays whichever course is listed.
  const int generated = static_cast<int>(m_generated.size());
  const auto courseBegin = m_entries.begin() + generated;
  // The lessons are tried on a copy, so nothing done to it reaches the course that is listed.
  std::vector<ExerciseEntry> course(courseBegin, courseBegin + m_courseLessons);
  const std::size_t lessons = course.size();
  const int inCourse = OfferExerciseFile(course, path);
  if (static_cast<std::size_t>(inCourse) < lessons) {
    return generated + inCourse;
  }
  const int index = OfferExerciseFile(m_texts, path);
  m_entries.resize(static_cast<std::size_t>(generated + m_courseLessons));
  m_entries.insert(m_entries.end(), m_texts.begin(), m_texts.end());
  return generated + m_courseLessons + index;
}

void ChoiceModel::Refresh() {
  if (m_selected >= 0 && m_selected < static_cast<int>(m_generated.size())) {
    // No file to read: the text is drawn when Start is pressed, and there is always one.
    m_info = ExerciseInfo{};
    m_info.description = m_generated[static_cast<std::size_t>(m_selected)].description;
    // These two values are what startRefusal tests, so a generated entry is not refused for lack
    // of a file.
    m_info.hasSeparator = true;
    m_info.charactersToType = 1;
    return;
  }
  if (const ExerciseEntry* entry = selectedEntry()) {
    m_info = ReadExerciseInfo(entry->path);
  }
}

void ChoiceModel::OfferProfiles(std::vector<std::string> profiles, std::string picked) {
  m_profiles = std::move(profiles);
  m_profile = std::move(picked);
}

void ChoiceModel::StepProfile(int step) {
  if (m_profiles.empty()) {
    return;
  }
  const auto found = std::find(m_profiles.begin(), m_profiles.end(), m_profile);
  const int at = found == m_profiles.end() ? 0 : static_cast<int>(found - m_profiles.begin());
  m_profile = m_profiles[static_cast<std::size_t>(
      std::clamp(at + step, 0, static_cast<int>(m_profiles.size()) - 1))];
}

void ChoiceModel::OfferGenerated(std::vector<GeneratedEntry> generated) {
  // Must come before m_generated is replaced, since its old size says how many entries to remove.
  // The selection is counted without the block in between: with 3 old and 5 new entries, 7 becomes
  // 4 and then 9. One on an old generated entry falls below 0 and stays there, which counts as
  // none.
  m_entries.erase(m_entries.begin(),
                  m_entries.begin() + static_cast<std::ptrdiff_t>(m_generated.size()));
  if (m_selected >= 0) {
    m_selected -= static_cast<int>(m_generated.size());
  }
  m_generated = std::move(generated);
  std::vector<ExerciseEntry> listed;
  for (const GeneratedEntry& entry : m_generated) {
    listed.push_back(entry.entry);
  }
  m_entries.insert(m_entries.begin(), listed.begin(), listed.end());
  if (m_selected >= 0) {
    m_selected += static_cast<int>(m_generated.size());
  }
}

std::string ChoiceModel::unreadableText() const {
  if (m_selected < 0 || m_info.status.ok()) {
    return {};
  }
  return Translate(kExerciseUnreadable) + m_info.status.reason();
}

// An index out of range means no layout (-1), which leaves the language and the listed course as
// they were.
void ChoiceModel::PickLayout(int index) {
  const int picked = index >= 0 && index < static_cast<int>(m_layoutNames.size()) ? index : -1;
  if (picked == m_layout) {
    return;
  }
  m_layout = picked;
  if (m_lessons == nullptr) {
    return;
  }
  // The language follows the layout: the one kept for it, or the one it calls for. With
  // no layout picked the course of the layout in use is still the one to list.
  if (m_layout >= 0) {
    m_language = m_lessons->FindLanguage(
        m_lessons->LanguageFor(m_layoutNames[static_cast<std::size_t>(m_layout)]));
    ListCourse();
  }
}

void ChoiceModel::StepLayout(int step) {
  if (m_layoutNames.empty()) {
    return;
  }
  PickLayout(m_layout < 0
                 ? 0
                 : std::clamp(m_layout + step, 0, static_cast<int>(m_layoutNames.size()) - 1));
}

// Empty both when the exercise may start and when nothing is selected, so a caller has to check
// the selection as well. The read status is tested first, so an unreadable file is reported as
// such and not as one without a separator.
std::string ChoiceModel::startRefusal() const {
  if (m_selected < 0) {
    return {};
  }
  if (!m_info.status.ok()) {
    return unreadableText();
  }
  if (!m_info.hasSeparator) {
    return Translate(kNoSeparatorLine);
  }
  return m_info.charactersToType > 0 ? std::string() : std::string(Translate(kNothingToType));
}

void ChoiceModel::PickLayoutNamed(const std::string& name) {
  const auto found = std::find(m_layoutNames.begin(), m_layoutNames.end(), name);
  PickLayout(found == m_layoutNames.end() ? -1 : static_cast<int>(found - m_layoutNames.begin()));
}

}  // namespace pellimore
