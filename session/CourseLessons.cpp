/*
 * Turns a keyboard layout and a language into a course of lesson files and lists them as
 * exercises. A request for lessons first looks for a course built in this run from the same layout
 * bytes; failing that, it generates the course, writes the files whose bytes differ, removes
 * leftover lesson files and remembers the list. The language chosen for a layout is held in a map
 * and mirrored to the choices file. Setting the folders or the languages drops the remembered
 * courses, since their paths and texts came from the old ones. Both must be set before lessons can
 * be listed.
 */
#include "session/CourseLessons.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "course/CourseGenerator.h"
#include "keyboard/GuideKeyboard.h"
#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

constexpr std::string_view kLessonExtension = ".txt";

// A folder name for a layout or language: its UTF-8 spelling, without the slash that
// would make it two folders and without a leading dot.
std::string FolderName(const std::string& name) {
  std::string folder = Cp1252ToUtf8(name);
  std::replace(folder.begin(), folder.end(), '/', '-');
  // The underscore also keeps ".." from meaning the parent folder (it becomes "_.."), and an empty
  // name becomes "_".
  if (folder.empty() || folder[0] == '.') {
    folder.insert(0, "_");
  }
  return folder;
}

// Makes the folders of the path from the top down, one prefix at a time: "/a/b" tries "/a", then
// "/a/b". The empty prefix before a leading slash is skipped.
Status MakeFolders(const std::string& path) {
  std::string made;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    made = path.substr(0, end);
    if (!made.empty() && ::mkdir(made.c_str(), 0755) != 0 && errno != EEXIST) {
      return Status::Failure(made + ": " + std::strerror(errno));
    }
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }
  // mkdir reports EEXIST for a plain file of that name too, so only this check tells that the path
  // really ends in a folder.
  if (!PathIsDirectory(path)) {
    return Status::Failure(path + ": " + std::strerror(ENOTDIR));
  }
  return Status::Ok();
}

// The bytes of the file at `path`, or nothing when it cannot be read.
std::string FileBytes(const std::string& path) {
  FileSource file;
  std::string bytes;
  // A file above the size limit counts as unreadable too. Lessons then sees bytes that differ from
  // the lesson's and writes the file again.
  if (file.Open(path) && ReadRest(file, bytes, kMaxExerciseFileBytes)) {
    return bytes;
  }
  return {};
}

// What the layout is made of, to tell a changed layout from the one a course was built for.
std::string LayoutBytes(const CKeyboardGeometry& geometry, const KeyboardLayout& layout) {
  std::string bytes = layout.m_name;
  for (const std::string& finger : layout.m_fingers) {
    bytes += '\n' + finger;
  }
  // A layout the geometry does not know is told apart by its name and finger strings alone.
  if (const LayoutKeys* keys = geometry.FindLayout(layout.m_name)) {
    bytes += '\n' + keys->boardName;
    for (const auto& [name, levels] : keys->keys) {
      bytes += '\n' + name;
      for (const KeySymbol& symbol : levels) {
        bytes += symbol.present ? static_cast<char>(symbol.ch) : ' ';
        bytes += symbol.dead ? 'd' : '-';
      }
    }
  }
  return bytes;
}

}  // namespace

void CourseLessons::SetFolders(std::string coursesFolder, std::string choicesFile) {
  coursesFolder_ = std::move(coursesFolder);
  choicesFile_ = std::move(choicesFile);
  written_.clear();
  ReadChoices();
}

void CourseLessons::SetLanguages(std::vector<LanguageData> languages) {
  ShareLanguages(std::make_shared<const std::vector<LanguageData>>(std::move(languages)));
}

void CourseLessons::ShareLanguages(SharedLanguages languages) {
  languages_ = std::move(languages);
  written_.clear();
}

int CourseLessons::FindLanguage(const std::string& code) const {
  const std::vector<LanguageData>& languages = *languages_;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].code == code) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string CourseLessons::LanguageFor(const std::string& layoutName) const {
  const auto chosen = chosen_.find(layoutName);
  // A remembered code whose language is no longer there is passed over but stays in the map, so it
  // counts again once that language is back.
  if (chosen != chosen_.end() && FindLanguage(chosen->second) >= 0) {
    return chosen->second;
  }
  const std::string code = DefaultLanguageCode(layoutName);
  // With no languages at all there is no first one to fall back on, so the default code is
  // returned as it is; Lessons then refuses it with a message that names it.
  if (FindLanguage(code) >= 0 || languages_->empty()) {
    return code;
  }
  return languages_->front().code;
}

void CourseLessons::ReadChoices() {
  chosen_.clear();
  std::string text;
  if (choicesFile_.empty() || !ReadTextFile(choicesFile_, text, kMaxSettingsFileBytes)) {
    return;
  }
  // One "LAYOUT<tab>CODE" a line; a line of any other shape is passed over.
  LinePieces pieces(text, 254);
  std::string_view piece;
  while (pieces.Next(piece)) {
    const std::string_view line = LineText(piece);
    // The last tab divides the line, so a layout name may hold tabs itself. Both sides must have
    // text, and a later line for the same layout replaces an earlier one.
    const std::size_t tab = line.rfind('\t');
    if (tab != std::string_view::npos && tab > 0 && tab + 1 < line.size()) {
      chosen_[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
    }
  }
}

Status CourseLessons::Remember(const std::string& layoutName, const std::string& code) {
  // The map changes before the file does, so the choice holds for this run even when a step below
  // fails. The file is then rewritten whole from the map.
  chosen_[layoutName] = code;
  if (choicesFile_.empty()) {
    return Status::Ok();
  }
  std::string text;
  for (const auto& [layout, language] : chosen_) {
    text += layout + "\t" + language + "\n";
  }
  if (Status made = MakeFolders(PathRemoveFileSpec(choicesFile_)); !made) {
    return made;
  }
  return ReplaceFileContents(choicesFile_, text).status;
}

std::vector<ExerciseEntry> CourseLessons::Lessons(const CKeyboardGeometry& geometry,
                                                  const KeyboardLayout& layout,
                                                  const std::string& code, Status* status) {
  auto fail = [&](Status why) {
    if (status != nullptr) {
      *status = std::move(why);
    }
    return std::vector<ExerciseEntry>{};
  };
  if (status != nullptr) {
    *status = Status::Ok();
  }
  const int language = FindLanguage(code);
  if (coursesFolder_.empty() || language < 0) {
    return fail(Status::Failure(
        // TRANSLATORS: %1$s is a language's code ("fr"), %2$s a keyboard layout.
        FillIn(Translate("no course in %s for %s"), {code, Cp1252ToUtf8(layout.m_name)})));
  }
  const std::string made = LayoutBytes(geometry, layout);
  const auto key = std::make_pair(layout.m_name, code);
  // The layout may have been changed under the same name, so the key alone is not enough: its
  // bytes must match too. A match returns the list without looking at the disk.
  if (const auto done = written_.find(key); done != written_.end() && done->second.first == made) {
    return done->second.second;
  }

  const std::string folder =
      PathAppend(PathAppend(coursesFolder_, FolderName(layout.m_name)), FolderName(code));
  if (Status madeFolder = MakeFolders(folder); !madeFolder) {
    return fail(madeFolder);
  }
  const Course course = GenerateCourse(GuideKeyboard::Build(geometry, layout), layout,
                                       (*languages_)[static_cast<std::size_t>(language)]);
  std::vector<ExerciseEntry> entries;
  std::set<std::string> names;
  for (std::size_t i = 0; i < course.lessons.size(); ++i) {
    const CourseLesson& lesson = course.lessons[i];
    const std::string fileName = Cp1252ToUtf8(lesson.FileName(static_cast<int>(i) + 1));
    const std::string path = PathAppend(folder, fileName);
    const std::string bytes = lesson.FileText();
    // A lesson already written as it is now keeps its file untouched.
    if (FileBytes(path) != bytes) {
      // Giving up here leaves the lessons written so far in place and the course unremembered, so
      // the next call goes through it again and skips the files that already match.
      if (Status written = ReplaceFileContents(path, bytes).status; !written) {
        return fail(written);
      }
    }
    names.insert(fileName);
    // Listed by its title in the user's language; the file keeps its English name.
    const std::string shown = lesson.FileName(static_cast<int>(i) + 1).substr(0, 3) + lesson.title;
    // The first three bytes of "NN Title.txt" are the number and its space, so the listed name
    // keeps the lesson's number in front of the translated title.
    entries.push_back({Cp1252ToUtf8(shown), path});
  }
  // Lessons of an older course (a changed layout or language file) would be listed among
  // the new ones.
  if (DIR* dir = ::opendir(folder.c_str())) {
    // The names are gathered first and removed after the folder is closed, because readdir gives
    // no firm promise about entries removed while it runs.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      // The folder belongs to the course: a ".txt" file in it that is not one of the lessons just
      // listed is removed, while files with other endings stay.
      if (name.size() > kLessonExtension.size() && name.ends_with(kLessonExtension) &&
          names.count(name) == 0) {
        stale.push_back(PathAppend(folder, name));
      }
    }
    ::closedir(dir);
    for (const std::string& path : stale) {
      ::unlink(path.c_str());
    }
  }
  // Reached only when every lesson is in place, so a remembered course is a fully written one. A
  // changed layout replaces the entry of its former bytes.
  written_[key] = {made, entries};
  return entries;
}

}  // namespace pellimore
