#pragma once

// Reads an HTML report back as a reader sees it, whatever its markup: the text of its
// headings, paragraphs and list items, and the cells of its tables row by row. Enough HTML
// for the reports the program writes and has written: tags are dropped, the named entities
// of markup and numeric references resolved, white space collapsed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace pellimore::test_support {

struct ReadDocument {
  // The text of every h1, h2, h3, p, li and summary, in document order.
  std::vector<std::string> blocks;
  // Each table, each row, each cell (th or td).
  std::vector<std::vector<std::vector<std::string>>> tables;
};

namespace html_reading {

inline std::string Collapse(std::string_view text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = !out.empty();
      continue;
    }
    if (space) {
      out += ' ';
      space = false;
    }
    out += c;
  }
  return out;
}

inline void AppendEntity(std::string_view body, std::string& out) {
  if (body == "amp") {
    out += '&';
  } else if (body == "lt") {
    out += '<';
  } else if (body == "gt") {
    out += '>';
  } else if (body == "quot") {
    out += '"';
  } else if (body.size() > 1 && body[0] == '#') {
    AppendUtf8(out, static_cast<char32_t>(std::stoul(std::string(body.substr(1)))));
  } else {
    out += "&" + std::string(body) + ";";
  }
}

// "td" of "td class=x", "/td" of "/td", "br" of "br/".
inline std::string TagName(std::string_view tag) {
  std::string name;
  for (const char c : tag) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || (c == '/' && !name.empty())) {
      break;
    }
    name += c;
  }
  return name;
}

}  // namespace html_reading

// `utf8` false: the document's bytes are Windows-1252.
inline ReadDocument ReadHtml(std::string_view bytes, bool utf8) {
  using namespace html_reading;
  const std::string html = utf8 ? std::string(bytes) : Cp1252ToUtf8(bytes);
  ReadDocument doc;
  std::string text;
  bool collecting = false;
  bool inCell = false;
  std::size_t pos = 0;
  auto finish = [&](bool cell) {
    const std::string done = Collapse(text);
    if (cell && !doc.tables.empty() && !doc.tables.back().empty()) {
      doc.tables.back().back().push_back(done);
    } else if (!cell) {
      doc.blocks.push_back(done);
    }
    text.clear();
  };
  while (pos < html.size()) {
    if (html[pos] == '&') {
      const std::size_t end = html.find(';', pos);
      AppendEntity(std::string_view(html).substr(pos + 1, end - pos - 1), text);
      pos = end + 1;
      continue;
    }
    if (html[pos] != '<') {
      text += html[pos++];
      continue;
    }
    const std::size_t end = html.find('>', pos);
    const std::string tag = TagName(std::string_view(html).substr(pos + 1, end - pos - 1));
    pos = end + 1;
    if (tag == "table") {
      doc.tables.emplace_back();
    } else if (tag == "tr" && !doc.tables.empty()) {
      doc.tables.back().emplace_back();
    } else if (tag == "td" || tag == "th") {
      text.clear();
      inCell = true;
    } else if ((tag == "/td" || tag == "/th") && inCell) {
      finish(true);
      inCell = false;
    } else if (tag == "h1" || tag == "h2" || tag == "h3" || tag == "p" || tag == "li" ||
               tag == "summary") {
      text.clear();
      collecting = true;
    } else if ((tag == "/h1" || tag == "/h2" || tag == "/h3" || tag == "/p" || tag == "/li" ||
                tag == "/summary") &&
               collecting) {
      finish(false);
      collecting = false;
    } else if (tag == "br") {
      text += ' ';
    }
  }
  return doc;
}

}  // namespace pellimore::test_support
