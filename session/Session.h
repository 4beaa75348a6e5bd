#pragma once

// Core code: the program's flow, one object for both front ends. It holds what lives as
// long as the program (settings, layouts, the exercises folder, the names, the
// companion's thread) and the exercise with the layout in use, and it runs the steps of
// the flow: start-up, choosing, typing, ending, a new exercise, quitting. A front end
// draws what the session holds and asks the user what the session asks (SessionHost); no
// step of choosing or ending is written in a front end.
//
// The flow, as both front ends run it:
//   ReadStartupFiles, ListenForCompanion        start-up
//   BeginChoice ... StartChosen | CancelChoice  the start wizard, then again at every Ctrl+N
//   Type                                        each key (the front end converts it), which
//                                               says what to draw; its last key or Escape
//                                               ends the exercise
//   Stop                                        Stop, closing, quitting while it runs
//   then, on the end sheet, MakeReport / BuildCourse as often as the user asks
//   (an exercise that ends is kept in the history at once; the end sheet's Progress page
//   reads it back, and may build a course from it or StartPractice)
//
// Features that hook into the flow: a keyboard guide reads nextCharacter() and
// layoutInUse() while the exercise runs; an ended listener (AddEndedListener) runs once per
// exercise as it ends and reads the finished exercise, its figures and its name.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "history/CourseStanding.h"
#include "history/History.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyboardGeometry.h"
#include "platform/Clock.h"
#include "platform/Status.h"
#include "platform/Translate.h"
#include "results/Summary.h"
#include "session/ChoiceModel.h"
#include "session/CourseLessons.h"
#include "session/PracticeRun.h"
#include "session/SessionHost.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace pellimore {

class ThreadMessageReceiver;

// The title of the window or screen on which the exercise at `path` is typed:
// "name - Pellimore", name being the file name without its extension, spelt as the file
// system spells it.
std::string ExerciseTitle(const std::string& path);

// A place in the exercise's text: a row and a column of it.
struct TextPlace {
  int line = 0;
  int column = 0;

  bool operator==(const TextPlace&) const = default;
};

// What one key did, for a front end to draw: nothing else of the text can look different.
struct TypedKey {
  enum class Change {
    kNothing,  // the key reached no exercise: it had finished already
    kCell,     // the cell at `from` alone: the key typed the source's own character there,
               // so no other cell moved
    kRows,     // row from.line from from.column on, and the rows after it up to lastLine
               // whole; a row that is not the caret's from column 0 on
  };
  Change change = Change::kNothing;
  TextPlace from;
  int lastLine = 0;
  // Where the caret stood before the key and where it stands now: it is erased at the one
  // and drawn at the other. On another row the current line has moved, and a view that
  // keeps it in place scrolls.
  TextPlace caretBefore;
  TextPlace caretAfter;
  bool clockStarted = false;   // the exercise's first character: its clock runs from now
  bool errorsChanged = false;  // the error count is not what it was
  // The key ended the exercise (its last character, or Escape): the session has stored it,
  // and the front end opens the end sheet once the key has been handled.
  bool ended = false;
};

// The gauges' figures while an exercise runs, as both front ends show them.
struct GaugeFigures {
  int clockSeconds = 0;
  std::int32_t errorCount = 0;
  int progress = 0;
  int accuracy = 0;
  int speed = 0;
};

// What an end action did, for a front end that shows it in words.
struct ActionOutcome {
  bool written = false;  // the report or course file was written
  std::string path;      // the file chosen, once one was
  std::string note;      // one sentence (UTF-8) on what became of it; empty when cancelled
};

// How long after the end sheet opens keys still count as typed at the exercise: they are
// dropped, so that a key struck after the last character presses no button.
inline constexpr Tick kEndKeysDelayMs = 500;

// The name under which the program publishes its message queue for the companion.
inline constexpr const char* kPublishedThreadName = "Pellimore";

// The name of the exercise that "Practise weak keys" starts.
inline constexpr const char* kPracticeName = "Practise weak keys";
// A practice round is named "Practice: " and its layout, a test "Test: " and its kind.
inline constexpr const char* kPracticeRoundPrefix = "Practice: ";
inline constexpr const char* kTimedTestPrefix = "Test: ";
// The folder of language files beside the program.
inline constexpr const char* kLanguagesFolder = "languages";
// The name of practice in the list of the start wizard.
inline constexpr const char* kPracticeChoiceName = N_("Practice");

class Session {
 public:
  // Runs once per finished exercise as it ends.
  using EndedListener = std::function<void(const Session& session)>;

  // The user's name is taken from the account; everything else is empty until start-up.
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- Start-up

  // Reads config.txt and fingers.txt (the user's own where they have them, else the
  // bundled ones of `folder`) and takes the exercises folders, the bundled one beside the
  // program and the user's own. A missing file shows kImportantFileMissing once (message box) and
  // the status says which file and why; the program then ends with kImportantFileMissingStatus.
  Status ReadStartupFiles(const std::string& folder);

  // Binds the calling thread's message queue and publishes it as kPublishedThreadName.
  // The front end waits for companionSocket() to become readable and then calls
  // ReadCompanionMessages. Without a queue the program still runs; it only cannot hear the
  // companion. The socket and the link go with the session (or with CloseCompanionSocket).
  Status ListenForCompanion();
  // The socket to wait on; -1 when not listening.
  int companionSocket() const;
  // Takes the queued messages; the companion's announcement (0x404) sets its thread.
  void ReadCompanionMessages();
  // The announcement itself: wParam is the companion's thread id, 0 turns the hand-off off.
  void OnCompanionThread(std::uint32_t wParam, std::uint32_t lParam);
  // Removes the socket and the published link now, as quitting does.
  void CloseCompanionSocket();

  // --- Choosing

  // Opens a choice: a fresh model with the first layout picked and an exercise selected by
  // EntryToSelect: the one the command line named (in the first choice); else, from the
  // exercise on screen when it is listed (else, in the first choice of a run, the listed one
  // ended last in the history), the next one when it was typed to its end and the same one
  // when it ended early or still runs; else the first one.
  // A running exercise's clock stops until the choice is cancelled.
  ChoiceModel& BeginChoice();
  // The exercises of the history ended, their best speeds and how each ended last, as the
  // last BeginChoice read them; empty with the history off or unreadable.
  const CourseStanding& courseStanding() const { return m_standing; }
  // What the command line asks of the choices of this run: the exercise file `path` listed
  // in every choice (selected in the first, so that the layout can still be picked) and
  // the layout named `layoutName` (the locale's bytes) picked in every choice. A name that
  // fingers.txt does not have is refused with the layouts it has, and nothing changes.
  Status OfferFromCommandLine(const std::string& path,
                              const std::optional<std::string>& layoutName);
  // The open choice, or null.
  ChoiceModel* choice() { return m_choice.get(); }

  // Start pressed: loads the selected exercise into a fresh exercise, makes the picked
  // layout the one in use (none picked: the layout in use stays) and names the exercise;
  // the choice closes. When it cannot (nothing readable selected, or the file cannot be
  // loaded) nothing changes, the choice stays open with the selection read again, and the
  // status holds the message to show (kExerciseNotRead and the reason).
  Status StartChosen();
  // Cancel: the exercise, its name and the layout in use stay as they were, and a running
  // exercise's clock goes on from where it stopped.
  void CancelChoice();

  // Loads the file at `path` into a fresh exercise without a choice, named after the file.
  // A file that cannot be read leaves an exercise without lines; the status says why.
  Status LoadExercise(const std::string& path);

  // --- Typing

  // One key, as a Windows-1252 code (Enter 13, Escape 27, Backspace 8): the exercise takes
  // it, its clock starts with the first character, and the key that ends it ends it here
  // (ExerciseEnded). Says what the key changed; a finished exercise takes no key.
  TypedKey Type(int code);
  // The figures of the gauges now: the clock and the speed at clockNow(), 0 before the
  // first character.
  GaugeFigures gauges() const;

  // The exercise, to draw and to read. Keys reach it through Type, so that the clock, the
  // end and the history follow them; the writable one is for tests and benchmarks that
  // drive the exercise itself.
  CTypingExercise& exercise() { return *m_exercise; }
  const CTypingExercise& exercise() const { return *m_exercise; }
  // The path of the exercise's file, and its name as listed (file system bytes).
  const std::string& exercisePath() const { return m_exercisePath; }
  const std::string& exerciseName() const { return m_exerciseName; }
  // The title of the window or screen it is typed on (ExerciseTitle of its file); practice,
  // a timed test and the weak keys' practice, which the history knows by English names,
  // are titled in the user's language.
  std::string exerciseTitle() const;
  // Started and not finished.
  bool running() const;
  // The next character to type (a Windows-1252 code), or -1 once the exercise is finished
  // or its text is done.
  int nextCharacter() const;
  // The layout in use, or null when fingers.txt holds none.
  const KeyboardLayout* layoutInUse() const;
  // The keyboard guide's keyboard of the layout in use (keyboards.txt); without keys when
  // keyboards.txt does not describe the layout, and without fingers too when there is none.
  GuideKeyboard guideKeyboard() const;

  // Stops the exercise's clock, while the program is suspended; calls nest, and only the
  // last ResumeClock starts it again. The time in between does not count: the exercise,
  // its speed and its per-key times go on as if it had not passed.
  void PauseClock();
  void ResumeClock();
  // The moment the exercise's clock stands at: now, or while it is stopped (the wizard of a
  // Ctrl+N, a suspended program) the moment it stopped. The clock display and the speed
  // gauge measure against it.
  Tick clockNow() const;

  // --- Ending

  // Ends a running exercise (Stop, closing the window, quitting) as its last key would:
  // true when it did, false before the first character or after the end. The front end
  // then opens the end sheet.
  bool Stop();
  // The program must end at once (SIGTERM, SIGHUP, SIGQUIT, the desktop session logging
  // out): a running exercise is ended and kept in the history as Stop keeps it, with no end
  // sheet shown. True when there was one to end.
  bool EndBeforeQuitting();
  // The exercise has finished (its last character, Escape, or Stop; Type and Stop call it):
  // keeps it in the history and tells the ended listeners, once per exercise, and starts
  // the moment of kEndKeysDelayMs in which the end sheet drops keys.
  void ExerciseEnded();
  // False while keys struck at the end of the exercise are still to be dropped.
  bool EndKeysAccepted() const;
  void AddEndedListener(EndedListener listener);

  // The finished exercise's figures and the summary text (Windows-1252, CR LF).
  ExerciseFigures figures() const;
  std::string summary() const;

  // "Make Report...": asks for the path (offering BuildReportPath's with ".html"), asks
  // before replacing a file (default No), writes the report and opens it in the viewer.
  // A report that cannot be written is not opened; the user is told why.
  ActionOutcome MakeReport(SessionHost& host);
  // "Build Exercise course...": asks for the path (BuildCoursePath's), asks before
  // replacing a file, writes the course and, when the companion is known, asks whether to
  // hand it over (default Yes). A course that was not written is not offered.
  ActionOutcome BuildCourse(SessionHost& host);

  // --- History

  // The history of ended exercises: at DefaultHistoryPath() unless SetHistoryPath chose
  // another file, kept only while the settings say so (history:off keeps nothing). Made on
  // first use and opened when first read or written, never at start-up.
  History& history();
  void SetHistoryPath(std::string path) { m_historyPath = std::move(path); }
  // Stores the exercises that wait to be stored since the history could not be written (see
  // History), telling the learner when they must wait longer. Called at start-up, once the
  // front end shows messages.
  void StorePendingExercises();
  // The stored exercises of the exercise on screen: its name and the hash of its text.
  ExerciseFilter currentExercise() const;
  // "Build course from history": as BuildCourse, from the per-key figures of the recent
  // exercises of the history instead of the finished exercise alone.
  ActionOutcome BuildCourseFromHistory(SessionHost& host);
  // "Export CSV...": asks for the path (pellimore-history.csv in the documents folder),
  // asks before replacing a file (default No), and writes every exercise of the history.
  // A failure is shown with its reason.
  ActionOutcome ExportHistory(SessionHost& host);
  // "Practise weak keys": with a language file, StartWeakKeysPractice; without one, a fresh
  // exercise, named kPracticeName, of drills of the weakest keys and the mistyped words of
  // the recent exercises. When the history cannot be read or holds nothing to practise,
  // nothing changes and the status says why.
  Status StartPractice();

  // --- Practice and timed tests

  // The languages (read with the start-up files, the courses' own), the learner's choices
  // and the practice of the language and layout in use.
  PracticeRun& practice();
  // The generated courses and the languages they are built in.
  const CourseLessons& courses() const { return m_courses; }
  ExerciseKind exerciseKind() const { return m_kind; }
  // The language of practice and tests on the layout in use; null when none was read.
  const LanguageData* practiceLanguage();
  // A practice round on the layout in use: practice is rebuilt from the history when first
  // needed (a history that cannot be read starts it over), the round drawn for it becomes
  // the exercise, named kPracticeRoundPrefix and the layout's name. When there is no
  // language or no layout, nothing changes and the status says why.
  Status StartPracticeRound();
  // The same, focused on the weakest key of the recent exercises that is in play (it is
  // pinned), as "Practise weak keys" asks.
  Status StartWeakKeysPractice();
  // A timed test of the kind in the practice language: its text becomes the exercise.
  Status StartTimedTest(const TestKind& kind);
  // For a timed test that has started: once its time is up it ends, at the very
  // millisecond it was due, and is stored; true when it ended now. Type asks before every
  // key (a key then is not typed, and its answer says the exercise ended); front ends ask on
  // their clock's tick.
  bool TestTimeUp();
  // The time left of the timed test on screen: all of it before the first key, 0 once up.
  Tick TestTimeLeft() const;
  // The keyboard guide's fill for each key during a practice round, by how well its letter
  // is known (GuideTints); empty for any other exercise.
  std::vector<Colour> guideTints() const;
  // Rounds and tests are drawn from this seed, one more for each; random by default.
  void SetPracticeSeed(std::uint64_t seed) { m_practiceSeed = seed; }

  // --- Profiles

  // The profile in use, whose name the history and the reports carry: the user's name as
  // the account spells it (the default profile) until another is chosen.
  const std::string& profile() const { return m_userName; }
  const std::string& defaultProfile() const { return m_accountName; }
  // The profiles there are, the default first.
  std::vector<std::string> Profiles() const;
  // Uses the profile `name` from now on (its history, its practice, its name on reports),
  // making it when it is new. A name that cannot be a profile's changes nothing; the status
  // says why.
  Status UseProfile(const std::string& name);
  // Where the profiles are kept; by default beside the history of the default profile.
  void SetProfilesFolder(std::string folder) { m_profilesFolder = std::move(folder); }

  // --- What the program holds

  CSettings& settings() { return m_settings; }
  const CSettings& settings() const { return m_settings; }
  CKeyboardLayouts& layouts() { return m_layouts; }
  const CKeyboardLayouts& layouts() const { return m_layouts; }
  // The boards and keys of keyboards.txt; empty when it could not be read.
  CKeyboardGeometry& keyboards() { return m_keyboards; }
  const CKeyboardGeometry& keyboards() const { return m_keyboards; }
  const std::string& exercisesFolder() const { return m_exercisesFolder; }
  void SetExercisesFolder(std::string folder) { m_exercisesFolder = std::move(folder); }
  // The user's own exercises, listed after the bundled ones; empty: none.
  const std::string& userExercisesFolder() const { return m_userExercisesFolder; }
  void SetUserExercisesFolder(std::string folder) { m_userExercisesFolder = std::move(folder); }
  // UTF-8, as the account spells it.
  const std::string& userName() const { return m_userName; }
  // The account's name, which is also the default profile's.
  void SetUserName(std::string name) {
    m_accountName = name;
    m_userName = std::move(name);
  }
  std::uint32_t companionThreadId() const { return m_companionThreadId; }

 private:
  // Asks for a path until the user gives one that is new or may be replaced.
  std::optional<std::string> ChooseSavePath(SessionHost& host, SaveRequest request);
  // Notes how writing the file chosen for `kind` went: after a failure the next question
  // for that kind offers the path the user chose, to be put right, not the default again.
  void NoteWritten(SaveKind kind, const std::string& path, bool written);
  void TakeExercise(std::unique_ptr<CTypingExercise> exercise, const std::string& path,
                    const std::string& name);
  // Saves a course of the figures as BuildCourse does: path, question, companion.
  ActionOutcome SaveCourse(SessionHost& host, const CKeyStatistics& keys);
  // Keeps the finished exercise in the history when at least one key was typed.
  void RecordInHistory();
  // Learns from a practice round, scores a test, when one ends.
  void EndPracticeOrTest();
  // What the choice knows of the exercise typed last (EntryToSelect).
  LastExercise LastExerciseIn(const ChoiceModel& choice) const;
  // The entries that no file holds, listed first in a choice when there are languages.
  std::vector<ChoiceModel::GeneratedEntry> PracticeChoices() const;
  // Start pressed on such an entry ("practice", "test:KEY"), as StartChosen.
  Status StartGenerated(const std::string& what);
  // Takes `text` as an exercise of the kind, named `name`.
  Status TakeGenerated(const std::string& name, const std::string& text, ExerciseKind kind);

  CSettings m_settings;
  CKeyboardLayouts m_layouts;
  CKeyboardGeometry m_keyboards;
  // The courses built from the layouts, with the languages they can be in.
  CourseLessons m_courses;
  std::string m_exercisesFolder;
  std::string m_userExercisesFolder;
  std::string m_offeredExercise;   // named on the command line; empty: none
  bool m_selectOffered = false;    // until the first choice has selected it
  int m_offeredLayout = -1;        // named on the command line; -1: none
  std::string m_failedReportPath;  // the report path whose writing failed last; empty: none
  std::string m_failedCoursePath;  // the same for the course
  // The folder of the last file written of each kind; empty: none yet.
  std::string m_lastFolder[3];
  std::string m_userName;     // the profile in use
  std::string m_accountName;  // the default profile
  std::string m_profilesFolder;
  std::uint32_t m_companionThreadId = 0;
  std::unique_ptr<ThreadMessageReceiver> m_receiver;

  std::unique_ptr<CTypingExercise> m_exercise;
  std::string m_exercisePath;
  std::string m_exerciseName;
  std::string m_shownName;  // a generated exercise's name as the user reads it

  std::unique_ptr<ChoiceModel> m_choice;
  CourseStanding m_standing;
  int m_pauses = 0;
  Tick m_pausedAt = 0;
  bool m_endedToldListeners = false;
  bool m_ended = false;
  Tick m_endedAt = 0;
  std::vector<EndedListener> m_endedListeners;

  std::string m_historyPath;
  std::unique_ptr<History> m_history;

  std::string m_startupFolder;
  PracticeRun m_practice;
  ExerciseKind m_kind = ExerciseKind::kFile;
  std::uint64_t m_practiceSeed;
};

}  // namespace pellimore
