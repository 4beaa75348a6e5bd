#pragma once

// Core code: the exercise files of a folder and the figures shown for each before it is
// chosen. No widget here; the wizard page and the terminal's choice screen call it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

// One listed exercise: its name (the file name without its last extension) and the path
// of the file, which keeps the file's own extension.
struct ExerciseEntry {
  std::string name;
  std::string path;
};

// The description and counts of one exercise file, read by the rule the exercise's reader
// follows (CLineList::ReadText), so that what the choice shows is what Start loads.
struct ExerciseInfo {
  std::string description;            // Windows-1252 bytes, as read
  std::int32_t characters = 0;        // bytes of the text, line ends included
  std::int32_t lines = 0;             // line feeds of the text
  std::int32_t words = 0;             // runs of word characters (IsWordChar), as the summary counts
  bool hasSeparator = false;          // a line begins with '=': without one there is no text
  std::int32_t charactersToType = 0;  // the text's characters less its line ends
  Status status = Status::Ok();       // why the file could not be read, if it could not
};

// The regular files of `folder` whose names end in ".txt", letter case ignored, sorted by
// name as a sorted list box sorts them (alphabetically, case ignored). A missing folder
// gives an empty list.
std::vector<ExerciseEntry> ListExercises(const std::string& folder);

// The exercises of several folders (the bundled ones, then the user's), each listed as
// ListExercises lists it and appended in turn. An exercise with the name of one listed
// from an earlier folder takes that one's place, so a user's own copy of a bundled
// exercise keeps the course order.
std::vector<ExerciseEntry> ListExerciseFolders(const std::vector<std::string>& folders);

// The index in `entries` of the exercise file `path` (one named on the command line), so
// that the choice can open with it selected. A path that names a listed file (the same file,
// however the path spells it) gives that entry; any other path is added at the end under
// its file name without the extension, made absolute so that it keeps naming the same file.
int OfferExerciseFile(std::vector<ExerciseEntry>& entries, const std::string& path);

// Reads the description (everything before the separator line, the first line that begins
// with '=') and counts the characters, line feeds and words of the text after that line.
ExerciseInfo ReadExerciseInfo(const std::string& path);

class ByteSource;

// The same from a source (a file or bytes in memory), read from where it stands.
ExerciseInfo ReadExerciseInfo(ByteSource& source);

}  // namespace pellimore
