#pragma once

// What the tests of the shipped files share: where the files are, and the parts of an
// exercise as a reader of the file sees them.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "choice/ExerciseLibrary.h"

namespace pellimore {

// Names a failing case by its file rather than by its bytes.
void PrintTo(const ExerciseEntry& entry, std::ostream* out);

namespace test_support {

inline const std::string kDataFolder = PELLIMORE_SOURCE_DIR "/data";
inline const std::string kExercisesFolder = kDataFolder + "/exercises";
inline const std::string kLayoutsFile = kDataFolder + "/fingers.txt";
inline const std::string kSettingsFile = kDataFolder + "/config.txt";

// The lines of a text split at line feeds; a text that ends with a line feed ends with an
// empty line, as the exercise reader gives it.
std::vector<std::string> SplitLines(std::string_view text);

// An exercise file cut at its separator line, in Windows-1252 as the program reads it.
struct ExerciseParts {
  std::vector<std::string> description;
  std::vector<std::string> text;  // every line after the separator
};

// The parts of the file at `path`; no text lines when it has no separator line.
ExerciseParts ReadExerciseParts(const std::string& path);

// The paragraph of `description` that starts with `label` ("Keys used:"), without the
// label and with its lines joined by spaces; empty when there is none.
std::string Paragraph(const std::vector<std::string>& description, std::string_view label);

// The shipped exercises, in course order.
std::vector<ExerciseEntry> ShippedExercises();

// True for the exercises of running prose, whose lines wrap a paragraph.
bool IsProse(const ExerciseEntry& entry);

// A test name made of the letters and digits of a file or layout name.
std::string Identifier(std::string_view name);

}  // namespace test_support
}  // namespace pellimore
