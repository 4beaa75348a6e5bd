/*
 * Works out where a new course file is offered and under what name, and passes a finished path to
 * the companion program. The settings choose folder and name separately, and BuildCoursePath joins
 * the two. The hand-off is a separate step: OnCompanionThread records the thread that takes paths,
 * and SendPathToCompanion posts a path to such a thread byte by byte.
 */
#include "results/CoursePlacement.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ThreadMessages.h"
#include "platform/Translate.h"
#include "platform/UserFolders.h"

namespace pellimore {

namespace {

// Values of default_course and default_report; the companion's folder is for courses only.
constexpr int kCourseToCompanion = 1;
constexpr int kToDesktop = 2;
constexpr int kToOtherFolder = 3;
// Values of filename.
constexpr int kNameFromUser = 1;
constexpr int kNameFromDate = 2;

constexpr const char* kCourseName = "RorovExercise";
constexpr const char* kDatedCourseName = "Exercise";
constexpr const char* kCoursesFolder = "Courses";

// The companion's course folder: beside the folder that holds this program's folder.
std::string CompanionCoursesFolder(const std::string& executablePath) {
  // The first call drops the file name, the second the program's own folder: "/opt/tutor/app"
  // becomes "/opt".
  std::string base = PathRemoveFileSpec(PathRemoveFileSpec(executablePath));
  std::string folder = PathAppend(base, kCompanionName);
  if (!PathIsDirectory(folder)) {
    folder = PathAppend(base, kCompanionSpanishName);
    if (!PathIsDirectory(folder)) {
      ShowMessageBox(kAppTitle, Translate(kCompanionMissing));
    }
  }
  return PathAppend(folder, kCoursesFolder);
}

}  // namespace

// std::tm counts years from 1900 and months from 0, so 126, 11, 17 gives "_2026_12_17". The prefix
// is joined outside the buffer, so its length is not limited by it.
std::string DatedFileName(const std::string& prefix, const std::tm& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "_%04d_%02d_%02d", date.tm_year + 1900, date.tm_mon + 1,
                date.tm_mday);
  return prefix + buffer;
}

std::string FileNameFromUserName(const std::string& userName) {
  if (userName.empty() || userName == "." || userName == "..") {
    return std::string();
  }
  std::string name = userName;
  for (char& byte : name) {
    // In UTF-8 the byte for '/' never occurs inside a longer character, so replacing single bytes
    // leaves accented letters whole.
    if (byte == '/') {
      byte = '_';
    }
  }
  return name;
}

std::string OtherFolderPath(const CSettings& settings) {
  return Cp1252ToUtf8(settings.other_pathname);
}

std::string UserChosenFolder(std::int32_t choice, const CSettings& settings) {
  switch (choice) {
    case kToDesktop:
      return DesktopFolder();
    case kToOtherFolder:
      return OtherFolderPath(settings);
    // Value 1 lands here too; BuildCoursePath deals with the companion's folder itself before it
    // calls this function.
    default:
      return DocumentsFolder();
  }
}

// The user's name from the session, then the file kind's two names, which both callers
// pass as that kind's constants.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
std::string OfferedFileName(const CSettings& settings, const std::string& userName,
                            const std::string& fixedName, const std::string& datedPrefix) {
  // A name that cannot serve as a file name falls back to `fixedName`, not to the dated one.
  if (settings.filename == kNameFromUser) {
    const std::string fromUser = FileNameFromUserName(userName);
    return fromUser.empty() ? fixedName : fromUser;
  }
  if (settings.filename == kNameFromDate) {
    return DatedFileName(datedPrefix, CurrentLocalTime());
  }
  return fixedName;
}

std::string BuildCoursePath(const CSettings& settings, const std::string& userName,
                            const std::string& executablePath) {
  // Only the chosen branch runs, so the message about a missing companion can appear only when its
  // folder was asked for.
  const std::string folder = settings.default_course == kCourseToCompanion
                                 ? CompanionCoursesFolder(executablePath)
                                 : UserChosenFolder(settings.default_course, settings);
  return PathAppend(folder, OfferedFileName(settings, userName, kCourseName, kDatedCourseName));
}

Status SendPathToCompanion(const std::string& path, std::uint32_t companionThreadId) {
  ThreadMessageSender sender;
  Status status = sender.Connect(companionThreadId);
  if (!status) {
    return status;
  }
  // The loop runs one step past the last byte to post the closing 0: "ab" takes three posts, at
  // indexes 0, 1 and 2, and an empty path takes one.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // The byte travels as a signed char widened to 32 bits: 0xF1 arrives as 0xFFFFFFF1.
    const std::uint32_t character =
        i < path.size() ? static_cast<std::uint32_t>(
                              static_cast<std::int32_t>(static_cast<signed char>(path[i])))
                        : 0;
    status = sender.Post({kCoursePathMessage, character, static_cast<std::uint32_t>(i)});
    if (!status) {
      // Bytes already posted are not taken back, so the receiver may hold the start of a path with
      // no closing 0.
      return status;
    }
  }
  return Status::Ok();
}

// Only stores the id; no connection is tried until a path is sent.
void OnCompanionThread(std::uint32_t& companionThreadId, std::uint32_t wParam,
                       std::uint32_t /*lParam*/) {
  companionThreadId = wParam;
}

}  // namespace pellimore
