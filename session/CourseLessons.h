#pragma once

// Core code: the courses built from the layouts, as exercise files. A lesson is written to
// the user's data folder (courses/LAYOUT/LANGUAGE/NN Title.txt) before it is listed, so that
// it is an exercise in every way: the guide, the report, the remedial course, the history
// and the Progress page all take it by its path, as they take any other.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "choice/ExerciseLibrary.h"
#include "keyboard/KeyboardGeometry.h"
#include "language/LanguageData.h"
#include "platform/Status.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore {

// The folder of language files beside the executable.
inline constexpr const char* kLanguagesFolderName = "languages";
// The folder of the written courses in the user's data folder, and the file in the user's
// config folder that keeps the language chosen for each layout.
inline constexpr const char* kCoursesFolderName = "courses";
inline constexpr const char* kCourseLanguagesFileName = "course-languages.txt";

class CourseLessons {
 public:
  // Where the lessons are written and the language choices kept; with an empty
  // `coursesFolder` no course is listed.
  void SetFolders(std::string coursesFolder, std::string choicesFile);
  // The languages to build courses in (ReadLanguageFolder of the bundled folder).
  void SetLanguages(std::vector<LanguageData> languages);
  void ShareLanguages(SharedLanguages languages);
  const std::vector<LanguageData>& languages() const { return *languages_; }

  // The index of the language with `code`, or -1.
  int FindLanguage(const std::string& code) const;

  // The language of the layout's course: the one last chosen for it, else the one its name
  // calls for (DefaultLanguageCode), else the first there is.
  std::string LanguageFor(const std::string& layoutName) const;
  // Keeps `code` as the layout's language, in the choices file too (a failure to write it
  // costs only the memory of the choice after the program ends).
  Status Remember(const std::string& layoutName, const std::string& code);

  // The lessons of the layout's course in the language, written where their bytes are not
  // there already (a lesson the generator no longer makes is removed), listed in course
  // order. Empty when there is no such language or the folder cannot be written; `status`
  // then says why.
  std::vector<ExerciseEntry> Lessons(const CKeyboardGeometry& geometry,
                                     const KeyboardLayout& layout, const std::string& code,
                                     Status* status = nullptr);

 private:
  void ReadChoices();

  std::string coursesFolder_;
  std::string choicesFile_;
  SharedLanguages languages_ = std::make_shared<const std::vector<LanguageData>>();
  std::map<std::string, std::string> chosen_;
  // Courses already written in this run, by layout name and language, with the bytes of the
  // layout they were built from.
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::vector<ExerciseEntry>>>
      written_;
};

}  // namespace pellimore
