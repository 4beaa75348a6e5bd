#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/Status.h"
#include "platform/Translate.h"
#include "settings/Settings.h"

namespace pellimore {

// Thread message from the companion tutor: wParam is the thread that takes course paths.
inline constexpr std::uint32_t kCompanionThreadMessage = 0x404;
// Thread message to the companion: one byte of a course path (wParam) at its index (lParam).
inline constexpr std::uint32_t kCoursePathMessage = 0x408;

inline constexpr const char* kCompanionName = "Wrenlow";
inline constexpr const char* kCompanionSpanishName = "Wrenlow Espa\xC3\xB1ol";  // UTF-8 path
inline constexpr const char* kCompanionMissing =
    N_("Sorry - can't find Wrenlow. Please reinstall it!");

// A user's name made safe as one file name: every '/' becomes '_'. A name that is empty,
// "." or ".." gives an empty result, and callers fall back to their default name.
std::string FileNameFromUserName(const std::string& userName);

// The prefix followed by the date as _YYYY_MM_DD ("Exercise_2026_12_17").
std::string DatedFileName(const std::string& prefix, const std::tm& date);

// The folder other_pathname names, as a file-system path. The settings hold Windows-1252
// bytes, so a folder such as "Résumés" is spelt again in UTF-8 before it is opened.
std::string OtherFolderPath(const CSettings& settings);

// The folder that a default_report or default_course value offers among the user's own:
// 2 the desktop, 3 other_pathname, any other value the documents folder.
std::string UserChosenFolder(std::int32_t choice, const CSettings& settings);

// The file name that `filename` offers: `fixedName` (0, and where the user's name makes no
// file name), the user's name (1), or `datedPrefix` followed by _YYYY_MM_DD (2).
std::string OfferedFileName(const CSettings& settings, const std::string& userName,
                            const std::string& fixedName, const std::string& datedPrefix);

// The path offered for a new course, without extension: the folder chosen by
// default_course (documents; the companion's "Courses" folder beside the folder of this
// program's folder, under "Wrenlow" or else "Wrenlow Español"; desktop; other_pathname)
// joined with the name chosen by filename ("RorovExercise", the user's name, or
// "Exercise_YYYY_MM_DD"). When neither companion folder exists, shows kCompanionMissing
// and still returns the path under "Wrenlow Español".
std::string BuildCoursePath(const CSettings& settings, const std::string& userName,
                            const std::string& executablePath);

// Posts the path to the companion's thread, one kCoursePathMessage per byte (the byte
// widened as a signed char, its index as lParam) and a final (0, length). Stops at the
// first post that fails and says why.
Status SendPathToCompanion(const std::string& path, std::uint32_t companionThreadId);

// The handler of kCompanionThreadMessage: the latest wParam wins; 0 turns the hand-off off.
void OnCompanionThread(std::uint32_t& companionThreadId, std::uint32_t wParam,
                       std::uint32_t lParam);

}  // namespace pellimore
