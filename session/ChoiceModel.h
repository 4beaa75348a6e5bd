#pragma once

// Core code: what the start wizard and the terminal's choice screen show and change. No
// widget here; each front end draws this model and hands it the user's picks.

#include <string>
#include <vector>

#include "choice/ExerciseLibrary.h"
#include "keyboard/KeyboardGeometry.h"
#include "platform/Translate.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore {

// The choice of an exercise and a keyboard layout before an exercise starts: the listed
// exercises, the selected one with its description and counts (or the reason it cannot be
// read), whether Start is allowed, and the layout picked. It opens with no exercise
// selected and the first layout picked, every time.
class CourseLessons;

class ChoiceModel {
 public:
  // The exercises of `exercisesFolders` in turn (ListExerciseFolders: the bundled ones,
  // then the user's own) and the layouts of `layouts`. With `lessons` (and the keys of
  // `geometry`), the lessons of the picked layout's course come first, in the language
  // chosen for it; picking another layout or language lists another course. `lessons` and
  // `geometry` must outlive the model.
  ChoiceModel(const std::vector<std::string>& exercisesFolders, const CKeyboardLayouts& layouts,
              CourseLessons* lessons = nullptr, const CKeyboardGeometry* geometry = nullptr);

  const std::vector<ExerciseEntry>& entries() const { return m_entries; }
  const std::vector<std::string>& layoutNames() const { return m_layoutNames; }

  // The selected entry's index, or -1 while none is selected.
  int selected() const { return m_selected; }
  const ExerciseEntry* selectedEntry() const;

  // Selects entry `index` (clamped to the list) and reads its description and counts
  // afresh, even when it was selected already. Nothing happens on an empty list.
  void Select(int index);
  // Moves the selection `step` entries on (negative: back), clamped to the list. With no
  // entry selected yet, any step selects the first entry, as a list box does.
  void Step(int step);
  // Selects the next entry after the selected one whose name starts with `letter` (either
  // case; UTF-8), wrapping around; nothing when none does.
  void SelectByLetter(char32_t letter);
  // Selects the first entry whose name begins with the number `digits` ("29" selects
  // "29 Prose - ..."; "3" selects "03 ..." as well as "3 ..."); true when one does, and
  // nothing changes when none does.
  bool SelectByNumber(const std::string& digits);
  // The index of the exercise file `path`, listed at the end when the listing does not hold
  // it (OfferExerciseFile); the selection does not change.
  int Offer(const std::string& path);
  // Reads the selected entry again: a file that went away since it was selected now shows
  // its reason and no longer allows Start.
  void Refresh();

  // The learners there are (the profiles, the default first) and the one picked: any name,
  // a new one making a new profile when Start is pressed.
  void OfferProfiles(std::vector<std::string> profiles, std::string picked);
  const std::vector<std::string>& profiles() const { return m_profiles; }
  const std::string& profile() const { return m_profile; }
  void PickProfile(std::string name) { m_profile = std::move(name); }
  // Picks the profile `step` places on in the list, clamped to it.
  void StepProfile(int step);

  // Lists entries that no file holds (practice, the timed tests) above the files, each
  // with the description it shows; the selection moves with the entry it was on.
  struct GeneratedEntry {
    ExerciseEntry entry;      // its path starts with kGeneratedPrefix
    std::string description;  // Windows-1252 bytes
  };
  void OfferGenerated(std::vector<GeneratedEntry> generated);

  // The selected exercise's description and counts; empty and 0 while none is selected.
  const ExerciseInfo& info() const { return m_info; }
  // The text the description box shows: the description (Windows-1252 bytes) when the
  // exercise can be read, else empty and unreadableText() holds why.
  bool readable() const { return m_selected >= 0 && m_info.status.ok(); }
  // "This exercise cannot be read: <reason>" (UTF-8) for a selected exercise that cannot be
  // read; empty otherwise.
  std::string unreadableText() const;
  // Start is allowed once a readable exercise with something to type is selected: the
  // choice refuses what Start would refuse, by the same reading.
  bool startAllowed() const { return readable() && startRefusal().empty(); }
  // Why the selected exercise cannot be started (UTF-8): unreadableText(), or for a file
  // that can be read, that it has no separator line or nothing to type; empty when it can
  // be started or none is selected.
  std::string startRefusal() const;

  // The picked layout's index, or -1 when the name in the layout field is no layout (the
  // layout in use then stays as it is).
  int layout() const { return m_layout; }
  // Picks layout `index`; any index outside the table means "no layout".
  void PickLayout(int index);
  // Picks the layout `step` entries on, clamped to the table; from "no layout", the first.
  void StepLayout(int step);
  // Picks the layout whose name is exactly `name` (Windows-1252 bytes), or none.
  void PickLayoutNamed(const std::string& name);

  // The languages a course can be in, by name ("French"), and the picked one's index: the
  // language kept for the picked layout, or the one its name calls for; -1 without courses.
  const std::vector<std::string>& languageNames() const { return m_languageNames; }
  int language() const { return m_language; }
  // Picks language `index` for the picked layout, keeps it for that layout, and lists its
  // course; an index outside the table changes nothing.
  void PickLanguage(int index);
  // Picks the language `step` entries on, clamped to the table.
  void StepLanguage(int step);
  // How many entries are the generated ones at the top of the list (practice, the timed
  // tests), and how many after them are the lessons of the course.
  int generatedEntries() const { return static_cast<int>(m_generated.size()); }
  int courseLessons() const { return m_courseLessons; }

 private:
  // Lists the course of the picked layout and language before the texts, keeping the
  // selection on the same lesson number or on the same text.
  void ListCourse();
  std::string languageCode() const;

  CourseLessons* m_lessons = nullptr;
  const CKeyboardGeometry* m_geometry = nullptr;
  std::vector<KeyboardLayout> m_layoutTable;
  std::vector<ExerciseEntry> m_texts;
  std::vector<std::string> m_languageNames;
  int m_language = -1;
  int m_courseLessons = 0;
  std::vector<ExerciseEntry> m_entries;
  std::vector<GeneratedEntry> m_generated;  // the first entries, when there are any
  std::vector<std::string> m_profiles;
  std::string m_profile;
  std::vector<std::string> m_layoutNames;
  int m_selected = -1;
  ExerciseInfo m_info;
  int m_layout = -1;
};

// What a new choice knows of the exercise typed last, to select the one it leads on to.
struct LastExercise {
  int entry = -1;           // its index in the choice's entries; -1: none, or not listed
  bool typedToEnd = false;  // it ended at the end of its text
  bool repeats = false;     // practice or a timed test: the same entry draws a new one
};

// The entry a choice opens on, one rule for both front ends, so that Enter starts at once:
// the one the command line named (`offered`, in the first choice of a run; -1: none); else,
// after an exercise typed to its end, the next of the list (at the end of the list, the last
// again), so that a course goes on; after one that ended early (Stop, Escape, closing the
// window) or was left by Ctrl+N, the same again; after practice or a test, the same entry
// again, however it ended; with none, the first entry. -1 for an empty list.
int EntryToSelect(int entryCount, int offered, const LastExercise& last);

// The path of an entry that no file holds begins with this.
inline constexpr const char* kGeneratedPrefix = "pellimore:";

// Shown before the reason why a selected exercise cannot be read.
inline constexpr const char* kExerciseUnreadable = N_("This exercise cannot be read: ");
// Why a readable exercise cannot be started.
inline constexpr const char* kNoSeparatorLine =
    N_("This exercise cannot be started: it has no separator line (a line that begins with "
       "\"=\"), so it has no text to type.");
inline constexpr const char* kNothingToType =
    N_("This exercise cannot be started: there is nothing to type after its separator line.");

}  // namespace pellimore
