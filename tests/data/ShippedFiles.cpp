/*
 * Splits the shipped exercise files into parts the tests can check. ReadExerciseParts decodes a
 * file's bytes, cuts them with SplitLines and divides the lines at the separator; Paragraph then
 * picks one labelled block out of the description half. The remaining helpers work on an
 * exercise's name alone or list the exercises folder, and nothing is kept between calls.
 */
#include "tests/data/ShippedFiles.h"

#include <cctype>

#include "platform/CodePage.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {

void PrintTo(const ExerciseEntry& entry, std::ostream* out) {
  *out << entry.name;
}

namespace test_support {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.emplace_back(text.substr(start, end - start));
  }
  // Runs even when nothing is left, so an empty text gives one empty line rather than none.
  lines.emplace_back(text.substr(start));
  return lines;
}

ExerciseParts ReadExerciseParts(const std::string& path) {
  const std::vector<std::string> lines = SplitLines(DecodeFileText(test_support::ReadBytes(path)));
  ExerciseParts parts;
  std::size_t i = 0;
  // Only a line that begins with '=' separates; "a=b" stays in the description.
  for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '='); ++i) {
    parts.description.push_back(lines[i]);
  }
  // Without a separator i equals the size, and begin() + i + 1 would lie past the end.
  if (i < lines.size()) {
    parts.text.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
  }
  return parts;
}

std::string Paragraph(const std::vector<std::string>& description, std::string_view label) {
  std::string paragraph;
  bool inside = false;
  for (const std::string& line : description) {
    if (!inside && line.starts_with(label)) {
      inside = true;
      // A space after the label is kept: "Keys used: a" gives " a".
      paragraph = line.substr(label.size());
    } else if (inside && line.empty()) {
      break;
    } else if (inside) {
      paragraph += " " + line;
    }
  }
  return paragraph;
}

std::vector<ExerciseEntry> ShippedExercises() {
  return ListExercises(kExercisesFolder);
}

bool IsProse(const ExerciseEntry& entry) {
  for (const char* kind :
       {" Prose - ", " Endurance - ", " French - ", " German - ", " Spanish - "}) {
    if (entry.name.find(kind) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string Identifier(std::string_view name) {
  std::string identifier;
  for (char ch : name) {
    // isalnum is undefined for negative values, which a plain char above 0x7F can have.
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      identifier += ch;
    }
  }
  return identifier;
}

}  // namespace test_support
}  // namespace pellimore
