#include "desktop/page_bounds.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace desktop {

namespace {

// The rules for parsing non-negative integers: leading white space, an optional "+", the
// digits; what follows them is ignored. -1 when there are no digits (or a "-").
long parseNonNegative(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\f' || s[i] == '\r')) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
  long v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) v = std::min(v * 10 + (s[i] - '0'), 1L << 40);
  return v;
}

struct GumboTree {
  GumboOutput* out = nullptr;
  GumboOptions options = kGumboDefaultOptions;
  GumboTree(const std::string& page) {
    options.max_errors = 0;  // the parser keeps no list of the page's errors
    out = gumbo_parse_with_options(&options, page.data(), page.size());
  }
  ~GumboTree() {
    if (out) gumbo_destroy_output(&options, out);
  }
  GumboTree(const GumboTree&) = delete;
  GumboTree& operator=(const GumboTree&) = delete;
};

const GumboVector* childrenOf(const GumboNode* n) {
  if (n->type == GUMBO_NODE_DOCUMENT) return &n->v.document.children;
  if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) return &n->v.element.children;
  return nullptr;
}

const GumboNode* child(const GumboVector& v, unsigned i) { return static_cast<const GumboNode*>(v.data[i]); }

bool isElement(const GumboNode* n, GumboTag tag) {
  return (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) && n->v.element.tag == tag;
}

const GumboAttribute* attribute(const GumboNode* n, const char* name) {
  return gumbo_get_attribute(&n->v.element.attributes, name);
}

// Boxes the engine makes of a text: one per white-space character, one per ideograph
// (U+4E00..U+9FCC), one per run of anything else.
long textBoxes(const char* text) {
  long boxes = 0;
  bool inRun = false;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    std::uint32_t c = *p;
    int n = 1;
    if (c >= 0xe0 && c < 0xf0 && p[1] && p[2]) {
      c = ((c & 0x0f) << 12) | ((p[1] & 0x3f) << 6) | (p[2] & 0x3f);
      n = 3;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || (c >= 0x4e00 && c <= 0x9fcc)) {
      ++boxes;
      inRun = false;
    } else if (!inRun) {
      ++boxes;
      inRun = true;
    }
    for (int i = 0; i < n && *p; ++i) ++p;
  }
  return boxes;
}

// The rows of a table, in the order its grid takes them (row groups are the parser's
// tbody, thead and tfoot; rows straight under the table count too).
std::vector<const GumboNode*> tableRows(const GumboNode* table) {
  std::vector<const GumboNode*> rows;
  const GumboVector& kids = table->v.element.children;
  for (unsigned i = 0; i < kids.length; ++i) {
    const GumboNode* k = child(kids, i);
    if (isElement(k, GUMBO_TAG_TR)) rows.push_back(k);
    else if (isElement(k, GUMBO_TAG_TBODY) || isElement(k, GUMBO_TAG_THEAD) || isElement(k, GUMBO_TAG_TFOOT))
      for (unsigned j = 0; j < k->v.element.children.length; ++j)
        if (isElement(child(k->v.element.children, j), GUMBO_TAG_TR)) rows.push_back(child(k->v.element.children, j));
  }
  return rows;
}

// The (colspan, rowspan) of the cells of a table's rows.
std::vector<std::vector<std::pair<int, int>>> tableSpans(const GumboNode* table) {
  std::vector<std::vector<std::pair<int, int>>> out;
  for (const GumboNode* row : tableRows(table)) {
    auto& spans = out.emplace_back();
    const GumboVector& cells = row->v.element.children;
    for (unsigned i = 0; i < cells.length; ++i) {
      const GumboNode* cell = child(cells, i);
      if (!isElement(cell, GUMBO_TAG_TD) && !isElement(cell, GUMBO_TAG_TH)) continue;
      const GumboAttribute* cs = attribute(cell, "colspan");
      const GumboAttribute* rs = attribute(cell, "rowspan");
      spans.emplace_back(cs ? clampedColspan(cs->value) : 1, rs ? clampedRowspan(rs->value) : 1);
    }
  }
  return out;
}

// Edits of the source: at `offset`, `length` bytes become `text`.
struct Edit {
  std::size_t length;
  std::string text;
};

class Checker {
 public:
  Checker(const std::string& page, const PageBounds& bounds) : page_(page), bounds_(bounds) {}

  // The sums the style matching cost is reckoned from.
  long elements = 0, depths = 0, siblings = 0;
  std::string sheets;

  std::string run(const GumboNode* root) {
    struct Item {
      const GumboNode* node;
      int depth;
      int tables;  // tables around the node, itself included
    };
    std::vector<Item> stack{{root, 0, 0}};
    long words = 0, cells = 0;
    std::size_t styleBytes = 0;
    while (!stack.empty()) {
      Item it = stack.back();
      stack.pop_back();
      const GumboNode* n = it.node;
      if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
        words += textBoxes(n->v.text.text);
        if (words > bounds_.maxWords) return "words";
        continue;
      }
      const GumboVector* kids = childrenOf(n);
      if (!kids) continue;
      int tables = it.tables;
      if (n->type != GUMBO_NODE_DOCUMENT) {
        if (++elements > bounds_.maxElements) return "elements";
        if (it.depth > bounds_.maxDepth) return "depth";
        depths += it.depth;
        if (n->parent) {
          const GumboVector* around = childrenOf(n->parent);
          siblings += around ? long(around->length) : 0;
        }
        for (unsigned i = 0; i < n->v.element.attributes.length; ++i) {
          auto* a = static_cast<const GumboAttribute*>(n->v.element.attributes.data[i]);
          if (std::strcmp(a->name, "colspan") == 0) clampTo(*a, clampedColspan(a->value));
          else if (std::strcmp(a->name, "rowspan") == 0) clampTo(*a, clampedRowspan(a->value));
          else if (std::strcmp(a->name, "style") == 0) styleBytes += std::strlen(a->value);
        }
        if (isElement(n, GUMBO_TAG_STYLE)) styleBytes += closeComment(n);
        if (styleBytes > bounds_.maxStyleBytes) return "style";
        if (isElement(n, GUMBO_TAG_TABLE)) {
          if (++tables > bounds_.maxTableNesting) return "table_nesting";
          cells += tableGridCells(tableSpans(n), bounds_.maxTableCells - cells);
          if (cells > bounds_.maxTableCells) return "table_cells";
        }
      }
      for (unsigned i = kids->length; i-- > 0;) stack.push_back({child(*kids, i), it.depth + 1, tables});
    }
    return {};
  }

  std::string edited() const {
    std::string out;
    out.reserve(page_.size() + 16 * edits_.size());
    std::size_t at = 0;
    for (const auto& [offset, e] : edits_) {
      if (offset < at) continue;  // a span met twice (a repeated formatting element shares its tag)
      out.append(page_, at, offset - at);
      out += e.text;
      at = offset + e.length;
    }
    out.append(page_, at, std::string::npos);
    return out;
  }

 private:
  bool inPage(const char* p, std::size_t n) const {
    return p && p >= page_.data() && n <= page_.size() && std::size_t(p - page_.data()) <= page_.size() - n;
  }

  // Makes the engine read `value` for the attribute: its source text rewritten when it says
  // anything else.
  void clampTo(const GumboAttribute& a, int value) {
    std::string want = std::to_string(value);
    if (want == a.value) return;
    const GumboStringPiece& v = a.original_value;
    if (v.length == 0 || v.data == a.original_name.data) {
      // No value at all ("<td colspan>"): one is put after the name.
      const GumboStringPiece& name = a.original_name;
      if (inPage(name.data, name.length)) edits_[std::size_t(name.data - page_.data()) + name.length] = {0, "=" + want};
      return;
    }
    if (!inPage(v.data, v.length)) return;
    std::size_t offset = std::size_t(v.data - page_.data()), length = v.length;
    if (length >= 2 && (v.data[0] == '"' || v.data[0] == '\'') && v.data[length - 1] == v.data[0]) {
      ++offset;  // inside the quotes
      length -= 2;
    }
    edits_[offset] = {length, want};
  }

  // A style sheet whose comment is never closed runs on to its end, as a browser reads it
  // (the engine would loop for ever on some): "*/" is put at the end. Returns the sheet's bytes.
  std::size_t closeComment(const GumboNode* style) {
    std::size_t before = sheets.size();
    const GumboVector& kids = style->v.element.children;
    std::string sheet;
    const GumboText* last = nullptr;
    for (unsigned i = 0; i < kids.length; ++i) {
      const GumboNode* k = child(kids, i);
      if (k->type == GUMBO_NODE_TEXT || k->type == GUMBO_NODE_WHITESPACE || k->type == GUMBO_NODE_CDATA) {
        sheet += k->v.text.text;
        last = &k->v.text;
      }
    }
    bool open = false;
    for (std::size_t at = sheet.find("/*"); at != std::string::npos; at = sheet.find("/*", at)) {
      std::size_t end = sheet.find("*/", at + 2);
      if (end == std::string::npos) {
        open = true;
        break;
      }
      at = end + 2;
    }
    if (open && last && inPage(last->original_text.data, last->original_text.length))
      edits_[std::size_t(last->original_text.data - page_.data()) + last->original_text.length] = {0, "*/"};
    sheets += sheet;
    sheets += open ? "*/\n" : "\n";
    return sheets.size() - before;
  }

  const std::string& page_;
  const PageBounds& bounds_;
  std::map<std::size_t, Edit> edits_;
};

int countTags(const std::string& page) {
  int tags = 0;
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1))
    if (at + 1 < page.size() && std::isalpha(static_cast<unsigned char>(page[at + 1]))) ++tags;
  return tags;
}

}  // namespace

long tableGridCells(const std::vector<std::vector<std::pair<int, int>>>& rows, long budget) {
  const long nRows = long(rows.size());
  std::vector<long> coveredUntil;  // per column: the first row a span from above no longer covers
  long cols = 0;
  for (long r = 0; r < nRows; ++r) {
    long col = 0;
    for (auto [span, down] : rows[std::size_t(r)]) {
      while (col < long(coveredUntil.size()) && coveredUntil[std::size_t(col)] > r) ++col;
      span = std::max(span, 1);
      long reach = (down <= 0 || down > nRows - r) ? nRows : r + down;
      if ((col + span) * nRows > budget) return budget + 1;
      if (long(coveredUntil.size()) < col + span) coveredUntil.resize(std::size_t(col + span), 0);
      for (long c = col; c < col + span; ++c) coveredUntil[std::size_t(c)] = reach;
      col += span;
    }
    cols = std::max({cols, col, long(coveredUntil.size())});
  }
  return cols * nRows;
}

int clampedColspan(const std::string& value) {
  long v = parseNonNegative(value);
  if (v <= 0) return 1;
  return int(std::min(v, 1000L));
}

int clampedRowspan(const std::string& value) {
  long v = parseNonNegative(value);
  if (v < 0) return 1;
  return int(std::min(v, 65534L));
}

void countSelectors(const std::string& sheet, SelectorCounts& counts) {
  auto classify = [&counts](std::string_view list) {
    std::size_t first = list.find_first_not_of(" \t\r\n\f");
    if (first == std::string_view::npos || list[first] == '@') return;
    std::size_t at = 0;
    while (at <= list.size()) {
      std::size_t comma = list.find(',', at);
      std::string_view one = list.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      std::size_t b = one.find_first_not_of(" \t\r\n\f"), e = one.find_last_not_of(" \t\r\n\f");
      if (b != std::string_view::npos) {
        one = one.substr(b, e - b + 1);
        if (one.find_first_of("~+") != std::string_view::npos || one.find(":nth") != std::string_view::npos ||
            one.find("-child") != std::string_view::npos || one.find("-of-type") != std::string_view::npos)
          ++counts.siblings;
        else if (one.find_first_of(" \t\r\n\f>") != std::string_view::npos)
          ++counts.ancestors;
        else
          ++counts.plain;
      }
      if (comma == std::string_view::npos) break;
      at = comma + 1;
    }
  };
  // Comments go first, as the engine takes them out.
  std::string text;
  text.reserve(sheet.size());
  for (std::size_t at = 0; at < sheet.size();) {
    std::size_t open = sheet.find("/*", at);
    text.append(sheet, at, open == std::string::npos ? std::string::npos : open - at);
    if (open == std::string::npos) break;
    std::size_t close = sheet.find("*/", open + 2);
    if (close == std::string::npos) break;
    at = close + 2;
  }
  // A piece of text that a "{" follows is a selector list (or an at-rule's prelude).
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{') classify(std::string_view(text).substr(start, i - start));
    if (c == '{' || c == '}' || c == ';') start = i + 1;
  }
}

PageCheck checkPage(const std::string& html, const PageBounds& bounds, const std::string& baseSheet) {
  PageCheck out;
  std::string page = html.substr(0, html.find('\0'));
  if (countTags(page) > bounds.maxTags) {
    out.exceeded = "tags";
    return out;
  }
  GumboTree tree(page);
  if (!tree.out) {
    out.exceeded = "parse";
    return out;
  }
  Checker checker(page, bounds);
  out.exceeded = checker.run(tree.out->document);
  if (out.exceeded.empty()) {
    SelectorCounts sel;
    countSelectors(baseSheet, sel);
    countSelectors(checker.sheets, sel);
    // Each inherited value is looked up through the ancestors: about a dozen a level.
    constexpr long kInheritedLookups = 12;
    long steps = sel.plain * checker.elements + (sel.ancestors + kInheritedLookups) * checker.depths +
                 sel.siblings * checker.siblings;
    if (steps > bounds.maxStyleSteps) out.exceeded = "style_steps";
  }
  if (out.exceeded.empty()) out.page = checker.edited();
  return out;
}

}  // namespace desktop
