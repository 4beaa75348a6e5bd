#include "session/Session.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "choice/ChoiceTexts.h"
#include "history/HistoryCsv.h"
#include "history/HistoryPractice.h"
#include "history/Profiles.h"
#include "history/Progress.h"
#include "keyboard/KeyboardsFile.h"
#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/ThreadMessages.h"
#include "platform/Translate.h"
#include "platform/UserFolders.h"
#include "practice/GuideTints.h"
#include "practice/TimedTest.h"
#include "results/Course.h"
#include "results/CoursePlacement.h"
#include "results/EndSheetTexts.h"
#include "results/Report.h"
#include "settings/CommandLine.h"
#include "settings/StartupFiles.h"
#include "settings/UserFiles.h"
#include "view/Gauges.h"

namespace pellimore {
namespace {

constexpr const char* kReportExtension = "html";
constexpr const char* kHistoryCsvName = "pellimore-history.csv";
constexpr const char* kHistoryNotRead = N_("The history could not be read: %s");
// The titles of the save dialogs, the actions' names on the end sheet and in the menus.
constexpr const char* kMakeReportTitle = N_("Make Report");
constexpr const char* kBuildCourseTitle = N_("Build Exercise course");
constexpr const char* kExportCsvTitle = N_("Export CSV");

// Reports and courses hold names as Windows-1252 bytes, like the file text.
std::string AsFileText(const std::string& name) {
  return DecodeFileText(name);
}

// Whether the key typed the source's own character at `column` of `row`, as the last one
// typed there: then every other cell of the row stands where it stood. Any other character
// may be wider or narrower than the source's and move the rest of the row.
bool TypedOwnCharacter(const CTypingExercise& exercise, int row, int column) {
  const CLineList& typedLines = exercise.typedLines();
  const std::string_view typed = row < typedLines.GetLineCount() ? typedLines.LineView(row) : "";
  const std::string_view source = exercise.sourceLines().LineView(row);
  const auto at = static_cast<std::size_t>(column);
  return at + 1 == typed.size() && at < source.size() && typed[at] == source[at];
}

// What of the text a key that moved the caret from `before` to `after` changed.
void SetChange(TypedKey& key, const CTypingExercise& exercise, TextPlace before, TextPlace after) {
  const auto rows = [&key](TextPlace from, int lastLine) {
    key.change = TypedKey::Change::kRows;
    key.from = from;
    key.lastLine = lastLine;
  };
  const auto cell = [&key](TextPlace at) {
    key.change = TypedKey::Change::kCell;
    key.from = at;
    key.lastLine = at.line;
  };
  if (after.line == before.line) {
    if (after.column == before.column + 1 &&
        TypedOwnCharacter(exercise, before.line, before.column)) {
      cell(before);
    } else {
      // A wrong key changes the row from its cell on; Backspace from where the caret now is.
      rows({before.line, std::min(before.column, after.column)}, before.line);
    }
    return;
  }
  const bool forward = after.line > before.line;
  const TextPlace upper = forward ? before : after;
  if (std::abs(after.line - before.line) > 1) {
    // Over empty rows: every row between.
    rows({upper.line, 0}, upper.line + std::abs(after.line - before.line));
  } else if (forward && after.column > 0) {
    // A key pressed with the caret past the end of a row lands on the next one.
    rows(upper, after.line);
  } else if (forward && TypedOwnCharacter(exercise, before.line, before.column)) {
    // The last character of a row, typed as it stands there.
    cell(before);
  } else {
    rows(upper, upper.line);
  }
}

}  // namespace

std::string ExerciseTitle(const std::string& path) {
  return PathRemoveExtension(PathFindFileName(path)) + " - " + kAppTitle;
}

Session::Session()
    : m_userName(UserFullName()),
      m_accountName(m_userName),
      m_exercise(std::make_unique<CTypingExercise>()),
      m_practiceSeed(std::random_device()()) {}

Session::~Session() = default;

Status Session::ReadStartupFiles(const std::string& folder) {
  StartupFiles files;
  Status status = pellimore::ReadStartupFiles(folder, files);
  if (!status) {
    // One message, for the first file missing, whichever it is; a file far too large to be
    // one of ours says so, with its size.
    ShowMessageBox(kAppTitle,
                   IsTooLarge(status) ? status.reason() : Translate(kImportantFileMissing));
    return status;
  }
  m_settings = std::move(files.settings);
  // Where config.txt sets no colours, the theme's: dark when it says so, else light until a
  // front end that can tell a dark desktop chooses again (UseColourSet).
  m_settings.UseColourSet(m_settings.theme == Theme::kDark ? kDarkColours : kLightColours);
  m_practice.TakeSettings(m_settings);
  m_startupFolder = folder;
  m_layouts = std::move(files.layouts);
  m_exercisesFolder = std::move(files.exercisesFolder);
  m_userExercisesFolder = std::move(files.userExercisesFolder);
  // The keyboard guide's file is not needed to type: without it the guide names the finger.
  ReadKeyboardsFile(folder, m_keyboards);
  // Nor are the languages: without them the wizard lists the texts alone.
  // Read once, for the courses and for practice alike.
  std::vector<LanguageData> languages;
  ReadLanguageFolder(PathAppend(folder, kLanguagesFolderName), languages);
  auto shared = std::make_shared<const std::vector<LanguageData>>(std::move(languages));
  m_courses.ShareLanguages(shared);
  m_practice.ShareLanguages(std::move(shared));
  const UserFileFolders user = UserFileFoldersFromEnvironment();
  m_courses.SetFolders(
      user.data.empty() ? std::string() : PathAppend(user.data, kCoursesFolderName),
      user.config.empty() ? std::string() : PathAppend(user.config, kCourseLanguagesFileName));
  return status;
}

Status Session::ListenForCompanion() {
  auto receiver = std::make_unique<ThreadMessageReceiver>();
  if (Status status = receiver->Open(); !status) {
    return status;
  }
  // Without the published name a companion cannot find this program, but one told the
  // thread id some other way still reaches it.
  Status published = receiver->Publish(kPublishedThreadName);
  m_receiver = std::move(receiver);
  return published;
}

int Session::companionSocket() const {
  return m_receiver ? m_receiver->fd() : -1;
}

void Session::ReadCompanionMessages() {
  if (!m_receiver) {
    return;
  }
  for (const ThreadMessage& message : m_receiver->ReadPending()) {
    if (message.message == kCompanionThreadMessage) {
      OnCompanionThread(message.wParam, message.lParam);
    }
  }
}

void Session::OnCompanionThread(std::uint32_t wParam, std::uint32_t lParam) {
  pellimore::OnCompanionThread(m_companionThreadId, wParam, lParam);
}

void Session::CloseCompanionSocket() {
  m_receiver.reset();
}

ChoiceModel& Session::BeginChoice() {
  if (!m_choice) {
    PauseClock();
  }
  m_choice = std::make_unique<ChoiceModel>(
      std::vector<std::string>{m_exercisesFolder, m_userExercisesFolder}, m_layouts, &m_courses,
      &m_keyboards);
  if (!practice().languages().empty()) {
    m_choice->OfferGenerated(PracticeChoices());
  }
  int offered = -1;
  if (!m_offeredExercise.empty()) {
    const int listed = m_choice->Offer(m_offeredExercise);
    if (m_selectOffered) {
      offered = listed;
      m_selectOffered = false;
    }
  }
  // The exercises done, for a front end to mark, and the one ended last, which the first
  // choice of a run leads on from.
  m_standing = {};
  if (m_settings.history) {
    Status why = Status::Ok();
    if (HistoryStore* store = history().Store(why); store != nullptr) {
      ReadCourseStanding(*store, m_standing);
    }
  }
  m_choice->Select(EntryToSelect(static_cast<int>(m_choice->entries().size()), offered,
                                 LastExerciseIn(*m_choice)));
  if (m_offeredLayout >= 0) {
    m_choice->PickLayout(m_offeredLayout);
  }
  m_choice->OfferProfiles(Profiles(), m_userName);
  return *m_choice;
}

LastExercise Session::LastExerciseIn(const ChoiceModel& choice) const {
  const std::vector<ExerciseEntry>& entries = choice.entries();
  const auto find = [&](const auto& matches) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (matches(entries[i])) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  LastExercise last;
  // The exercise on screen, ended or not (Ctrl+N while it runs).
  if (m_kind != ExerciseKind::kFile) {
    std::string again = std::string(kGeneratedPrefix) + "practice";
    if (m_kind == ExerciseKind::kTimedTest && m_practice.test()) {
      TestKind kind = *m_practice.test();
      kind.language.clear();
      again = std::string(kGeneratedPrefix) + "test:" + kind.Key();
    }
    last.entry = find([&](const ExerciseEntry& entry) { return entry.path == again; });
    last.repeats = true;
  } else if (!m_exercisePath.empty()) {
    last.entry = find([&](const ExerciseEntry& entry) { return entry.path == m_exercisePath; });
    last.typedToEnd = m_exercise->finished() && !m_exercise->stoppedBeforeEnd();
  }
  if (last.entry >= 0) {
    return last;
  }
  // None on screen that is listed (the first choice of a run, or a text from elsewhere): the
  // listed exercise ended last in the history, and how it ended.
  for (auto ended = m_standing.endedInOrder.crbegin(); ended != m_standing.endedInOrder.crend();
       ++ended) {
    last.entry = find([&](const ExerciseEntry& entry) { return entry.name == *ended; });
    if (last.entry >= 0) {
      last.typedToEnd = !m_standing.lastEndedEarly.contains(*ended);
      last.repeats = false;
      return last;
    }
  }
  return {};
}

std::vector<ChoiceModel::GeneratedEntry> Session::PracticeChoices() const {
  std::vector<ChoiceModel::GeneratedEntry> choices;
  choices.push_back(
      {.entry = {.name = Translate(kPracticeChoiceName),
                 .path = std::string(kGeneratedPrefix) + "practice"},
       .description = TranslateCp1252(
           N_("Practice that follows you: rounds of about a minute of words made of the letters "
              "you have so far, most of them with your weakest letter. The next letter joins "
              "when every letter is at your target speed with few enough errors. Enter starts "
              "the next round. What you learn is kept in your history."))});
  struct Test {
    int seconds;
    TestText text;
  };
  for (const Test test : {Test{15, TestText::kCommon200}, Test{30, TestText::kCommon200},
                          Test{60, TestText::kCommon200}, Test{120, TestText::kCommon200},
                          Test{60, TestText::kCommon1000}, Test{60, TestText::kProse}}) {
    const TestKind kind{.seconds = test.seconds, .text = test.text, .language = ""};
    choices.push_back(
        // TRANSLATORS: an entry of the exercise list; %s is the test's kind, "60 s, prose".
        {.entry = {.name = FillIn(Translate("Timed test: %s"), {kind.Label()}),
                   .path = std::string(kGeneratedPrefix) + "test:" + kind.Key()},
         .description = Utf8ToCp1252(FillIn(
             TranslatePlural("Type as much as you can in %s second, counted from your first key. "
                             "The result is your speed less the errors you leave, your accuracy "
                             "and how steady you were, beside your best of this kind of test.",
                             "Type as much as you can in %s seconds, counted from your first key. "
                             "The result is your speed less the errors you leave, your accuracy "
                             "and how steady you were, beside your best of this kind of test.",
                             static_cast<unsigned long>(test.seconds)),
             {std::to_string(test.seconds)}))});
  }
  return choices;
}

Status Session::OfferFromCommandLine(const std::string& path,
                                     const std::optional<std::string>& layoutName) {
  int layout = -1;
  if (layoutName) {
    const std::vector<std::string> names = m_layouts.Names();
    layout = FindLayoutNamed(names, *layoutName);
    if (layout < 0) {
      return Status::Failure(UnknownLayoutError(names, *layoutName));
    }
  }
  m_offeredExercise = path;
  m_selectOffered = !path.empty();
  m_offeredLayout = layout;
  return Status::Ok();
}

Status Session::StartChosen() {
  if (!m_choice) {
    return Status::Failure(Translate(kExerciseNotRead) +
                           std::string(Translate("no exercise is being chosen")));
  }
  ChoiceModel& choice = *m_choice;
  // The file may have gone or changed since it was selected: what the user sees is read
  // again, so that a failure below shows its reason in the description too.
  choice.Refresh();
  const ExerciseEntry* entry = choice.selectedEntry();
  // The learner picked types from now on, the exercise stored in their history.
  if (entry != nullptr && !choice.profile().empty() && choice.profile() != m_userName) {
    if (Status used = UseProfile(choice.profile()); !used) {
      return used;
    }
  }
  if (entry != nullptr && entry->path.starts_with(kGeneratedPrefix)) {
    return StartGenerated(entry->path.substr(std::string_view(kGeneratedPrefix).size()));
  }
  if (entry == nullptr) {
    return Status::Failure(Translate(kExerciseNotRead) +
                           std::string(Translate("none is selected")));
  }
  if (!choice.readable()) {
    return Status::Failure(Translate(kExerciseNotRead) + choice.info().status.reason());
  }
  if (!choice.startAllowed()) {
    return Status::Failure(choice.startRefusal());
  }
  auto exercise = std::make_unique<CTypingExercise>();
  if (Status loaded = exercise->LoadExercise(entry->path); !loaded) {
    return Status::Failure(Translate(kExerciseNotRead) + loaded.reason());
  }
  if (choice.layout() >= 0) {
    m_layouts.Select(choice.layout());
  }
  // Named by its file, as the history keeps it: a lesson is listed by its title in the
  // user's language, while its file, and so its history, keeps one name in every language.
  TakeExercise(std::move(exercise), entry->path,
               PathRemoveExtension(PathFindFileName(entry->path)));
  m_choice.reset();
  return Status::Ok();
}

void Session::CancelChoice() {
  if (!m_choice) {
    return;
  }
  m_choice.reset();
  ResumeClock();
}

Status Session::StartGenerated(const std::string& what) {
  ChoiceModel& choice = *m_choice;
  const int previousLayout = m_layouts.m_current;
  if (choice.layout() >= 0) {
    m_layouts.Select(choice.layout());
  }
  Status started = Status::Failure(Translate("there is no such exercise"));
  constexpr std::string_view kTest = "test:";
  if (what == "practice") {
    started = StartPracticeRound();
  } else if (TestKind kind;
             what.starts_with(kTest) && ParseTestKey(what.substr(kTest.size()), kind)) {
    started = StartTimedTest(kind);
  }
  if (!started) {
    // As for a file that cannot be read: nothing changes and the choice stays open.
    m_layouts.Select(previousLayout);
    return Status::Failure(Translate(kExerciseNotRead) + started.reason());
  }
  m_choice.reset();
  return Status::Ok();
}

Status Session::LoadExercise(const std::string& path) {
  auto exercise = std::make_unique<CTypingExercise>();
  Status status = exercise->LoadExercise(path);
  TakeExercise(std::move(exercise), path, PathRemoveExtension(PathFindFileName(path)));
  return status;
}

void Session::TakeExercise(std::unique_ptr<CTypingExercise> exercise, const std::string& path,
                           const std::string& name) {
  m_exercise = std::move(exercise);
  m_exercisePath = path;
  m_exerciseName = name;
  m_shownName.clear();
  m_kind = ExerciseKind::kFile;
  // The clock of the exercise before has no meaning for this one.
  m_pauses = 0;
  m_ended = false;
  m_endedToldListeners = false;
}

bool Session::running() const {
  return m_exercise->startTime() != 0 && !m_exercise->finished();
}

int Session::nextCharacter() const {
  const CTypingExercise& exercise = *m_exercise;
  if (exercise.finished()) {
    return -1;
  }
  // No key is struck for a line end: past the end of a line the next key is the first of
  // the next line that has any, as keystroke processing moves on.
  const int lines = exercise.sourceLines().GetLineCount();
  int line = exercise.line();
  int column = exercise.column();
  while (line < lines && column >= exercise.sourceLines().GetLineLength(line)) {
    ++line;
    column = 0;
  }
  if (line >= lines) {
    return -1;
  }
  return static_cast<unsigned char>(
      exercise.sourceLines().LineView(line)[static_cast<std::size_t>(column)]);
}

GuideKeyboard Session::guideKeyboard() const {
  const KeyboardLayout* layout = layoutInUse();
  return GuideKeyboard::Build(m_keyboards, layout != nullptr ? *layout : KeyboardLayout{});
}

const KeyboardLayout* Session::layoutInUse() const {
  const int current = m_layouts.m_current;
  if (current < 0 || current >= static_cast<int>(m_layouts.m_entries.size())) {
    return nullptr;
  }
  return &m_layouts.m_entries[static_cast<std::size_t>(current)];
}

void Session::PauseClock() {
  if (m_pauses++ == 0) {
    m_pausedAt = GetTickCount();
  }
}

void Session::ResumeClock() {
  if (m_pauses == 0 || --m_pauses > 0) {
    return;
  }
  if (!running()) {
    return;
  }
  // The exercise goes on as if the pause had not been.
  m_exercise->ShiftClock(GetTickCount() - m_pausedAt);
}

TypedKey Session::Type(int code) {
  TypedKey key;
  CTypingExercise& exercise = *m_exercise;
  // A key at or after the end of a timed test's time is not typed: the test ends there.
  if (TestTimeUp()) {
    key.ended = true;
    return key;
  }
  if (exercise.finished()) {
    return key;
  }
  key.caretBefore = {exercise.line(), exercise.column()};
  const bool waiting = exercise.startTime() == 0;
  const std::int32_t errors = exercise.keyStats().m_errorCount;
  exercise.ProcessChar(code);
  key.caretAfter = {exercise.line(), exercise.column()};
  SetChange(key, exercise, key.caretBefore, key.caretAfter);
  key.clockStarted = waiting && exercise.startTime() != 0;
  key.errorsChanged = exercise.keyStats().m_errorCount != errors;
  if (exercise.finished()) {
    key.ended = true;
    ExerciseEnded();
  }
  return key;
}

GaugeFigures Session::gauges() const {
  const CTypingExercise& exercise = *m_exercise;
  GaugeFigures figures;
  figures.errorCount = exercise.keyStats().m_errorCount;
  figures.progress = ProgressGauge(exercise.GetProgress());
  figures.accuracy = AccuracyGauge(figures.errorCount, exercise.charsPassed());
  if (exercise.startTime() != 0) {
    const Tick elapsed = ElapsedSeconds(clockNow(), exercise.startTime());
    // Whole seconds of a 32-bit millisecond count are below 2^32 / 1000: they fit an int.
    figures.clockSeconds = static_cast<int>(elapsed);
    figures.speed = SpeedGauge(exercise.charsPassed(), elapsed);
  }
  if (m_kind == ExerciseKind::kTimedTest) {
    // A test's clock counts down, in whole seconds begun.
    constexpr Tick kSecond = 1000;
    figures.clockSeconds = static_cast<int>((TestTimeLeft() + kSecond - 1) / kSecond);
  }
  return figures;
}

Tick Session::clockNow() const {
  return m_pauses > 0 ? m_pausedAt : GetTickCount();
}

bool Session::Stop() {
  if (!running()) {
    return false;
  }
  m_exercise->Finish();
  ExerciseEnded();
  return true;
}

bool Session::EndBeforeQuitting() {
  // A choice left open over the exercise (Ctrl+N) has stopped its clock: the time spent
  // choosing is not the exercise's.
  if (m_choice) {
    CancelChoice();
  }
  return Stop();
}

void Session::ExerciseEnded() {
  m_ended = true;
  m_endedAt = GetTickCount();
  if (m_endedToldListeners) {
    return;
  }
  m_endedToldListeners = true;
  EndPracticeOrTest();
  RecordInHistory();
  for (const EndedListener& listener : m_endedListeners) {
    listener(*this);
  }
}

bool Session::EndKeysAccepted() const {
  return !m_ended || static_cast<Tick>(GetTickCount() - m_endedAt) >= kEndKeysDelayMs;
}

void Session::AddEndedListener(EndedListener listener) {
  m_endedListeners.push_back(std::move(listener));
}

ExerciseFigures Session::figures() const {
  return ComputeFigures(*m_exercise);
}

std::string Session::summary() const {
  return FormatSummary(*m_exercise);
}

void Session::NoteWritten(SaveKind kind, const std::string& path, bool written) {
  if (kind != SaveKind::kHistoryCsv) {
    std::string& failed = kind == SaveKind::kReport ? m_failedReportPath : m_failedCoursePath;
    failed = written ? std::string() : path;
  }
  if (written) {
    m_lastFolder[static_cast<int>(kind)] = PathRemoveFileSpec(path);
  }
}

std::optional<std::string> Session::ChooseSavePath(SessionHost& host, SaveRequest request) {
  // The next file of a kind is offered in the folder the last one went to.
  if (const std::string& folder = m_lastFolder[static_cast<int>(request.kind)]; !folder.empty()) {
    request.offered = PathAppend(folder, PathFindFileName(request.offered));
  }
  const std::string& failed = request.kind == SaveKind::kReport   ? m_failedReportPath
                              : request.kind == SaveKind::kCourse ? m_failedCoursePath
                                                                  : std::string();
  if (!failed.empty()) {
    request.offered = failed;
  }
  for (;;) {
    const std::optional<std::string> chosen = host.AskForPath(request);
    if (!chosen || chosen->empty()) {
      return std::nullopt;
    }
    const std::string path = WithDefaultExtension(*chosen, request.extension);
    if (!PathExists(path)) {
      return path;
    }
    // A repeated Enter must never overwrite a file: the question defaults to No.
    const Question replace{
        .kind = QuestionKind::kReplaceFile,
        .caption = request.title,
        .text = FillIn(Translate("%s already exists.\nDo you want to replace it?"), {path}),
        .defaultAnswer = false};
    if (host.AskYesNo(replace)) {
      return path;
    }
    request.offered = path;
  }
}

ActionOutcome Session::MakeReport(SessionHost& host) {
  ActionOutcome outcome;
  const std::optional<std::string> path = ChooseSavePath(
      host, {.kind = SaveKind::kReport,
             .title = Translate(kMakeReportTitle),
             .note = Translate("Save the typing report as an HTML file."),
             .offered = BuildReportPath(m_settings, m_userName) + "." + kReportExtension,
             .extension = kReportExtension});
  if (!path) {
    return outcome;
  }
  outcome.path = *path;
  const GuideKeyboard keyboard = guideKeyboard();
  const ReportInfo info{AsFileText(m_exerciseName), AsFileText(m_userName), &keyboard};
  const Status written = WriteReport(*m_exercise, *path, m_settings, info);
  NoteWritten(SaveKind::kReport, *path, written.ok());
  if (!written) {
    // A report that could not be written is not handed to the viewer: the user is told why.
    host.ShowMessage(kAppTitle, Translate(kReportNotWritten) + written.reason());
    outcome.note = Translate(kReportNotWritten) + written.reason();
    return outcome;
  }
  outcome.written = true;
  if (Status opened = host.OpenInViewer(AbsolutePath(*path)); opened) {
    outcome.note = FillIn(Translate("Report saved as %s and opened in your viewer."), {*path});
  } else {
    // TRANSLATORS: %1$s is the report's path, %2$s why the viewer could not open it.
    outcome.note = FillIn(Translate("Report saved as %s; it could not be opened: %s"),
                          {*path, opened.reason()});
  }
  return outcome;
}

ActionOutcome Session::BuildCourse(SessionHost& host) {
  return SaveCourse(host, m_exercise->keyStats());
}

ActionOutcome Session::SaveCourse(SessionHost& host, const CKeyStatistics& keys) {
  ActionOutcome outcome;
  const std::optional<std::string> path =
      ChooseSavePath(host, {.kind = SaveKind::kCourse,
                            .title = Translate(kBuildCourseTitle),
                            .note = Translate("Save the exercise course for Wrenlow."),
                            .offered = BuildCoursePath(m_settings, m_userName, ExecutablePath()),
                            .extension = ""});
  if (!path) {
    return outcome;
  }
  outcome.path = *path;
  // WriteCourse shows its own message when the file cannot be made; a course that was not
  // saved is not offered to the companion.
  const Status written = WriteCourse(keys, *path, m_layouts);
  NoteWritten(SaveKind::kCourse, *path, written.ok());
  if (!written) {
    outcome.note = FillIn(Translate("The course could not be saved: %s"), {written.reason()});
    return outcome;
  }
  outcome.written = true;
  outcome.note = FillIn(Translate("Course saved as %s."), {*path});
  if (m_companionThreadId == 0) {
    return outcome;
  }
  const Question load{.kind = QuestionKind::kLoadCourse,
                      .caption = Translate(kLoadCourseCaption),
                      .text = Translate(kLoadCourseQuestion),
                      .defaultAnswer = true};
  if (!host.AskYesNo(load)) {
    return outcome;
  }
  // A companion that has gone away cannot be told; the course stays saved either way.
  if (Status sent = SendPathToCompanion(*path, m_companionThreadId); sent) {
    outcome.note = FillIn(Translate("Course saved as %s and sent to Wrenlow."), {*path});
  } else {
    // TRANSLATORS: %1$s is the course's path, %2$s why the companion could not be told.
    outcome.note = FillIn(Translate("Course saved as %s; Wrenlow could not be reached: %s"),
                          {*path, sent.reason()});
  }
  return outcome;
}

History& Session::history() {
  if (m_history == nullptr) {
    m_history = std::make_unique<History>(
        m_historyPath.empty() ? DefaultHistoryPath() : m_historyPath, m_settings.history);
  }
  return *m_history;
}

void Session::StorePendingExercises() {
  if (m_settings.history) {
    history().StorePending();
  }
}

ExerciseFilter Session::currentExercise() const {
  return {.exerciseName = m_exerciseName, .textHash = TextHash(m_exercise->sourceLines())};
}

void Session::RecordInHistory() {
  if (!m_settings.history || !HasTypedKeys(*m_exercise)) {
    return;
  }
  const KeyboardLayout* layout = layoutInUse();
  HistoryEntry entry = MakeHistoryEntry(*m_exercise, CurrentTime(), m_userName, m_exerciseName,
                                        layout != nullptr ? Cp1252ToUtf8(layout->m_name) : "");
  if (m_kind == ExerciseKind::kPracticeRound) {
    entry.kind = kPracticeKind;
    entry.practice = m_practice.RoundRecord(*m_exercise);
    // Practice learns from the layout it was rebuilt for, whatever is in use now.
    entry.layoutName = m_practice.layoutName();
  } else if (m_kind == ExerciseKind::kTimedTest && m_practice.testOutcome()) {
    const TestOutcome& outcome = *m_practice.testOutcome();
    entry.kind = kTestKind;
    entry.test = TestRecord{.test = outcome.kind.Key(),
                            .netWordsPerMinute = outcome.result.netWordsPerMinute,
                            .rawWordsPerMinute = outcome.result.rawWordsPerMinute,
                            .accuracy = outcome.result.accuracy,
                            .consistency = outcome.result.consistency};
    // A test asks for its time, not its text, which is more than anyone types in it.
    entry.completion = TestCompletion(*m_exercise, outcome.kind.Milliseconds());
  }
  // Record shows its own message, once a run, when the exercise must wait to be stored; the end
  // sheet opens all the same.
  history().Record(entry, m_exercise->keyStats());
}

ActionOutcome Session::BuildCourseFromHistory(SessionHost& host) {
  Status why = Status::Ok();
  HistoryStore* store = history().Store(why);
  auto keys = std::make_unique<CKeyStatistics>();
  if (store != nullptr) {
    why = SumKeyFigures(*store, ExerciseFilter::All(), 0, kRecentExercises, *keys);
  }
  if (!why) {
    ActionOutcome outcome;
    outcome.note = FillIn(Translate(kHistoryNotRead), {why.reason()});
    return outcome;
  }
  return SaveCourse(host, *keys);
}

ActionOutcome Session::ExportHistory(SessionHost& host) {
  ActionOutcome outcome;
  Status why = Status::Ok();
  HistoryStore* store = history().Store(why);
  if (store == nullptr) {
    outcome.note = FillIn(Translate(kHistoryNotRead), {why.reason()});
    return outcome;
  }
  const std::optional<std::string> path =
      ChooseSavePath(host, {.kind = SaveKind::kHistoryCsv,
                            .title = Translate(kExportCsvTitle),
                            .note = Translate("Save every exercise of the history as CSV."),
                            .offered = PathAppend(DocumentsFolder(), kHistoryCsvName),
                            .extension = "csv"});
  if (!path) {
    return outcome;
  }
  outcome.path = *path;
  const Status written = ExportHistoryCsv(*store, *path);
  NoteWritten(SaveKind::kHistoryCsv, *path, written.ok());
  if (!written) {
    host.ShowMessage(
        kAppTitle, FillIn(Translate("The history could not be exported: %s"), {written.reason()}));
    return outcome;
  }
  outcome.written = true;
  outcome.note = FillIn(Translate("History exported to %s."), {*path});
  return outcome;
}

Status Session::StartPractice() {
  // With a language to draw words from, the weak keys are practised the adaptive way.
  if (!practice().languages().empty()) {
    return StartWeakKeysPractice();
  }
  Status why = Status::Ok();
  HistoryStore* store = history().Store(why);
  if (store == nullptr) {
    return Status::Failure(FillIn(Translate(kHistoryNotRead), {why.reason()}));
  }
  std::random_device seed;
  std::mt19937 shuffle(seed());
  std::string drills;
  if (Status built = BuildPracticeText(*store, m_layouts, shuffle, drills); !built) {
    return Status::Failure(FillIn(Translate(kHistoryNotRead), {built.reason()}));
  }
  if (drills.empty()) {
    return Status::Failure(
        Translate("There is nothing to practise yet: no exercise has been kept."));
  }
  // An exercise file of its own making: a description, the separator, then the drills.
  const std::string file = std::string(kPracticeName) + "\n=====\n" + drills;
  MemorySource source(kPracticeName, file);
  auto exercise = std::make_unique<CTypingExercise>();
  if (Status loaded = exercise->LoadExercise(source); !loaded) {
    return loaded;
  }
  TakeExercise(std::move(exercise), kPracticeName, kPracticeName);
  m_shownName = Translate("Practise weak keys");
  return Status::Ok();
}

std::string Session::exerciseTitle() const {
  return m_shownName.empty() ? ExerciseTitle(m_exercisePath) : m_shownName + " - " + kAppTitle;
}

PracticeRun& Session::practice() {
  return m_practice;
}

const LanguageData* Session::practiceLanguage() {
  const KeyboardLayout* layout = layoutInUse();
  return practice().LanguageFor(layout != nullptr ? Cp1252ToUtf8(layout->m_name) : "");
}

Status Session::TakeGenerated(const std::string& name, const std::string& text, ExerciseKind kind) {
  // An exercise file of its own making: a description, the separator, then the text.
  const std::string file = name + "\n=====\n" + text;
  MemorySource source(name, file);
  auto exercise = std::make_unique<CTypingExercise>();
  if (Status loaded = exercise->LoadExercise(source); !loaded) {
    return loaded;
  }
  TakeExercise(std::move(exercise), name, name);
  m_kind = kind;
  return Status::Ok();
}

Status Session::StartPracticeRound() {
  const KeyboardLayout* layout = layoutInUse();
  const LanguageData* language = practiceLanguage();
  if (layout == nullptr) {
    return Status::Failure(
        Translate("There is nothing to practise on: fingers.txt holds no layout."));
  }
  if (language == nullptr) {
    return Status::Failure(
        FillIn(Translate("There is nothing to practise: no language file could be read from %s."),
               {PathAppend(m_startupFolder, kLanguagesFolder)}));
  }
  Status why = Status::Ok();
  HistoryStore* store = m_settings.history ? history().Store(why) : nullptr;
  // A history that cannot be read costs the learner what practice knew, not the practice.
  if (Status prepared = m_practice.Prepare(store, *language, *layout); !prepared) {
    m_practice.Prepare(nullptr, *language, *layout);
  }
  const std::string text = m_practice.NextRound(m_practiceSeed++);
  if (text.empty()) {
    return Status::Failure(
        // TRANSLATORS: %1$s is a language ("French"), %2$s a keyboard layout.
        FillIn(Translate("There is nothing to practise: %s has no words for the letters of %s."),
               {Cp1252ToUtf8(language->name), Cp1252ToUtf8(layout->m_name)}));
  }
  Status taken = TakeGenerated(kPracticeRoundPrefix + Cp1252ToUtf8(layout->m_name), text,
                               ExerciseKind::kPracticeRound);
  // TRANSLATORS: the title of a practice round's window; %s is the keyboard layout.
  m_shownName = FillIn(Translate("Practice: %s"), {Cp1252ToUtf8(layout->m_name)});
  return taken;
}

Status Session::StartWeakKeysPractice() {
  Status why = Status::Ok();
  HistoryStore* store = history().Store(why);
  ProgressData progress;
  if (store != nullptr) {
    why = ReadWeakSpots(*store, ExerciseFilter::All(), progress);
  }
  // The round is drawn first, so that the letters in play are known; then it is drawn
  // again around the weakest of them.
  if (Status started = StartPracticeRound(); !started) {
    return started;
  }
  const PracticeState* state = m_practice.state();
  for (const WeakKey& key : progress.weakKeys) {
    const auto letter = static_cast<unsigned char>(key.code);
    if (state != nullptr && state->InPlay(letter)) {
      m_practice.Pin(letter);
      return StartPracticeRound();
    }
  }
  return Status::Ok();
}

Status Session::StartTimedTest(const TestKind& asked) {
  const LanguageData* language = practiceLanguage();
  if (language == nullptr) {
    return Status::Failure(
        FillIn(Translate("There is no test to take: no language file could be read from %s."),
               {PathAppend(m_startupFolder, kLanguagesFolder)}));
  }
  TestKind kind = asked;
  kind.language = language->code;
  const std::string text = TimedTestText(*language, kind, m_practiceSeed++);
  if (text.empty()) {
    // TRANSLATORS: %s is a language ("French").
    return Status::Failure(FillIn(Translate("There is no test to take: %s has no words."),
                                  {Cp1252ToUtf8(language->name)}));
  }
  if (Status taken =
          TakeGenerated(kTimedTestPrefix + kind.Name() + ", " + Cp1252ToUtf8(language->name), text,
                        ExerciseKind::kTimedTest);
      !taken) {
    return taken;
  }
  // TRANSLATORS: the title of a timed test's window: the kind of test ("60 s, 200 common
  // words") and its language ("German").
  m_shownName = FillIn(Translate("Test: %s, %s"),
                       {kind.Label(), Cp1252ToUtf8(LanguageDisplayName(language->name))});
  m_practice.BeginTest(kind);
  return Status::Ok();
}

bool Session::TestTimeUp() {
  if (m_kind != ExerciseKind::kTimedTest || !m_practice.test()) {
    return false;
  }
  CTypingExercise& exercise = *m_exercise;
  if (exercise.finished() || exercise.startTime() == 0) {
    return false;
  }
  const Tick length = m_practice.test()->Milliseconds();
  if (static_cast<Tick>(clockNow() - exercise.startTime()) < length) {
    return false;
  }
  exercise.FinishAt(exercise.startTime() + length);
  ExerciseEnded();
  return true;
}

Tick Session::TestTimeLeft() const {
  if (m_kind != ExerciseKind::kTimedTest || !m_practice.test()) {
    return 0;
  }
  const Tick length = m_practice.test()->Milliseconds();
  const CTypingExercise& exercise = *m_exercise;
  if (exercise.startTime() == 0) {
    return length;
  }
  const Tick end = exercise.finished() ? exercise.endTime() : clockNow();
  const Tick elapsed = end - exercise.startTime();
  return elapsed >= length ? 0 : length - elapsed;
}

void Session::EndPracticeOrTest() {
  if (m_kind == ExerciseKind::kPracticeRound) {
    m_practice.EndRound(*m_exercise);
  } else if (m_kind == ExerciseKind::kTimedTest && m_practice.test()) {
    std::optional<TestRecord> best;
    Status why = Status::Ok();
    if (HistoryStore* store = m_settings.history ? history().Store(why) : nullptr) {
      store->BestTest(m_practice.test()->Key(), best);
    }
    m_practice.EndTest(*m_exercise, best);
  }
}

std::vector<std::string> Session::Profiles() const {
  const std::string folder =
      m_profilesFolder.empty()
          ? PathRemoveFileSpec(m_historyPath.empty() ? DefaultHistoryPath() : m_historyPath)
          : m_profilesFolder;
  return ListProfiles(folder, m_accountName);
}

Status Session::UseProfile(const std::string& name) {
  if (Status status = CheckProfileName(name); !status) {
    return Status::Failure(
        // TRANSLATORS: %1$s is the profile's name, %2$s why it cannot be one.
        FillIn(Translate("There is no profile \"%s\": %s."), {name, status.reason()}));
  }
  // The folder is fixed at the first change, while the history path is still the default
  // profile's.
  if (m_profilesFolder.empty()) {
    m_profilesFolder =
        PathRemoveFileSpec(m_historyPath.empty() ? DefaultHistoryPath() : m_historyPath);
  }
  if (m_profilesFolder.empty()) {
    return Status::Failure(FillIn(
        Translate("There is no profile \"%s\": no home folder is known to keep it in."), {name}));
  }
  if (Status made = CreateProfile(m_profilesFolder, name, m_accountName); !made) {
    return Status::Failure(
        FillIn(Translate("The profile \"%s\" could not be made: %s"), {name, made.reason()}));
  }
  m_userName = name;
  m_historyPath = ProfileHistoryPath(m_profilesFolder, name, m_accountName);
  m_history.reset();
  m_practice.Forget();
  return Status::Ok();
}

std::vector<Colour> Session::guideTints() const {
  const PracticeState* state = m_practice.state();
  if (m_kind != ExerciseKind::kPracticeRound || state == nullptr) {
    return {};
  }
  return GuideTints(guideKeyboard(), *state, m_practice.rules());
}

}  // namespace pellimore
