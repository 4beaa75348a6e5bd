#pragma once

// The course of a keyboard layout in a language, built from the layout itself: which key
// makes each character, with which finger, and which keys the fingers rest on; and from
// the language's words, letter frequencies and phrases. The same inputs always give the
// same course, byte for byte.

#include <set>
#include <string>
#include <vector>

#include "keyboard/GuideKeyboard.h"
#include "language/LanguageData.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore {

// A text line is at most this long, the space that joins it to the next included.
inline constexpr std::size_t kCourseLineLength = 60;
// A lesson's text holds this many characters or more, and at most kMostLessonCharacters.
inline constexpr std::size_t kLeastLessonCharacters = 600;
inline constexpr std::size_t kMostLessonCharacters = 1500;
// A lesson after the first adds at most this many characters.
inline constexpr std::size_t kMostNewCharacters = 3;

// What a lesson teaches and what it holds, in Windows-1252 bytes.
struct CourseLesson {
  // "Home keys: a s d f j k l ;", "Letters: e i r", "Capitals: the left Shift", in the user's
  // language; as the lesson is listed.
  std::string title;
  // The same in English, whatever the language: the lesson's file keeps one name, so that
  // its history and its best figures hold in every language.
  std::string fileTitle;
  // The description's lines, as an exercise file holds them (no '=' in any), in the user's
  // language.
  std::vector<std::string> description;
  // The text's lines: each but the last ends with the one space that joins it to the next.
  std::vector<std::string> lines;
  // The first `drillLines` lines drill keys; the others hold words and phrases.
  std::size_t drillLines = 0;
  // The characters this lesson adds, and every character taught up to and including it
  // (the space among them).
  std::vector<unsigned char> newChars;
  std::set<unsigned char> taught;

  // The number of characters of the text, the joining spaces included.
  std::size_t TextLength() const;

  // The exercise file: the description, a separator line and the text.
  std::string FileText() const;

  // The exercise's file name for lesson `number` (1 for the first): "01 Home keys: ...".
  std::string FileName(int number) const;
};

struct Course {
  std::string layoutName;
  std::string languageCode;
  std::vector<CourseLesson> lessons;
};

// The language a layout's course is in unless the user chooses another: the one its name
// names (French AZERTY: "fr", German QWERTZ: "de", Spanish: "es", UK: "en-GB"), else
// American English.
std::string DefaultLanguageCode(const std::string& layoutName);

// The characters that the fingers rest on: the first key of each finger of fingers.txt.
std::vector<unsigned char> HomeCharacters(const KeyboardLayout& fingers);

// Builds the course of the layout `fingers` (with its keys from `keyboard`, built from the
// same layout; a keyboard without keys makes each character of fingers.txt its own key) in
// `language`. Stage order: the home keys; the other letters a-z, up to three a lesson, in
// the order that gives the most common words soonest (index-finger reaches first among
// near equals); capitals with each Shift; the language's accented letters as the layout
// makes them; digits; punctuation and the layout's symbols; a closing review.
Course GenerateCourse(const GuideKeyboard& keyboard, const KeyboardLayout& fingers,
                      const LanguageData& language);

}  // namespace pellimore
