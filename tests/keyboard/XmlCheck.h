/*
 * Checks markup in one forward pass without building a tree. IsWellFormedXml holds the position
 * and a stack of open element names; Name and Reference take the position by reference and move it
 * past what they read. A closing tag must match the top of the stack, and the result is true only
 * if a root was seen and the stack ends empty. The first breach ends the check.
 */
#pragma once

// A small check of XML well-formedness for the markup the program writes: one root element,
// tags that nest and close, quoted attributes, no bare "<" or "&", only the five named
// entities and numeric references, and no control characters.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace pellimore::test_support {

namespace xml_check {

inline bool IsNameStart(char c) {
  // The cast is needed because isalpha is undefined for negative values other than EOF, and a
  // plain char can be negative.
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':';
}

inline bool IsNameChar(char c) {
  return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

// Reads a name at `pos`; false when there is none.
inline bool Name(std::string_view s, std::size_t& pos, std::string& name) {
  if (pos >= s.size() || !IsNameStart(s[pos])) {
    return false;
  }
  const std::size_t start = pos;
  while (pos < s.size() && IsNameChar(s[pos])) {
    ++pos;
  }
  name = std::string(s.substr(start, pos - start));
  return true;
}

// Checks a reference at `pos` (which holds '&') and steps past it.
inline bool Reference(std::string_view s, std::size_t& pos) {
  const std::size_t end = s.find(';', pos);
  if (end == std::string_view::npos) {
    return false;
  }
  const std::string_view body = s.substr(pos + 1, end - pos - 1);
  // The position moves on before the body is judged, so a false result can leave it past the
  // reference; the callers stop at once on false.
  pos = end + 1;
  if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") {
    return true;
  }
  if (body.size() < 2 || body[0] != '#') {
    return false;
  }
  const bool hex = body[1] == 'x';
  // For "&#x41;" the body is "#x41" and the digits are "41"; "&#x;" leaves no digits and is
  // refused.
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) {
    return false;
  }
  for (const char c : digits) {
    const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                        : std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!ok) {
      return false;
    }
  }
  return true;
}

inline bool CharacterAllowed(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // As unsigned values, bytes from 0x80 up pass, which lets UTF-8 text through.
  return byte >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace xml_check

inline bool IsWellFormedXml(std::string_view s) {
  using namespace xml_check;
  std::vector<std::string> open;
  bool rootSeen = false;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const char c = s[pos];
    if (!CharacterAllowed(c)) {
      return false;
    }
    if (c == '&') {
      if (open.empty() || !Reference(s, pos)) {
        return false;
      }
      continue;
    }
    if (c != '<') {
      if (open.empty() && std::isspace(static_cast<unsigned char>(c)) == 0) {
        return false;
      }
      ++pos;
      continue;
    }
    ++pos;
    std::string name;
    if (pos < s.size() && s[pos] == '/') {
      ++pos;
      if (!Name(s, pos, name) || pos >= s.size() || s[pos] != '>' || open.empty() ||
          open.back() != name) {
        return false;
      }
      ++pos;
      open.pop_back();
      continue;
    }
    // After "<a/>" the stack is empty but rootSeen is set, so a following "<b/>" is refused as a
    // second root.
    if (!Name(s, pos, name) || (open.empty() && rootSeen)) {
      return false;
    }
    rootSeen = true;
    for (;;) {
      while (pos < s.size() && s[pos] == ' ') {
        ++pos;
      }
      if (pos >= s.size()) {
        return false;
      }
      if (s[pos] == '>') {
        ++pos;
        open.push_back(name);
        break;
      }
      if (s.substr(pos, 2) == "/>") {
        // An empty element closes itself, so its name must not go on the stack.
        pos += 2;
        break;
      }
      std::string attribute;
      if (!Name(s, pos, attribute) || s.substr(pos, 2) != "=\"") {
        return false;
      }
      pos += 2;
      while (pos < s.size() && s[pos] != '"') {
        if (s[pos] == '<' || !CharacterAllowed(s[pos])) {
          return false;
        }
        if (s[pos] == '&') {
          if (!Reference(s, pos)) {
            return false;
          }
        } else {
          ++pos;
        }
      }
      if (pos >= s.size()) {
        return false;
      }
      ++pos;
    }
  }
  return rootSeen && open.empty();
}

}  // namespace pellimore::test_support
