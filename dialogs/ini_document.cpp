/*
 * Parses a settings file's bytes into blocks of lines: a leading headerless block, then one block
 * per "[...]" line. Each line keeps its raw text, so lines that no call changes serialize as they
 * were read. Get, Set, Section and EraseSection all find a section through Find, which returns the
 * first block with a header whose name matches ignoring ASCII case. Serialize joins the raw lines
 * with CRLF and uses NeedsUtf8 to choose the file's encoding. The two path functions carry paths
 * between their own form and the UTF-8 the document holds.
 */
#include "dialogs/ini_document.h"

#include "text/cp1251_utf8.h"
#include "text/path_text.h"

namespace dialogs {

namespace {

// Strips spaces and tabs from the front, and spaces, tabs and a carriage return from the end;
// other whitespace stays.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Folds only ASCII A–Z, so the UTF-8 bytes of Cyrillic names compare exactly and names differing
// only in Cyrillic case do not match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
  std::string utf8;
  if (bytes.starts_with(text::kUtf8Mark)) utf8 = std::string(bytes.substr(text::kUtf8Mark.size()));
  else utf8 = text::Cp1251ToUtf8(bytes);
  IniDocument doc;
  // This headerless block takes every line before the first section header, and it exists even for
  // empty input.
  doc.blocks_.push_back({});
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string::npos) end = utf8.size();
    std::string raw = utf8.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // A final line without '\n' sets end to size, so the loop ends; input ending in "\n" adds no
    // empty last line ("a\n" gives one line).
    pos = end + 1;
    const std::string_view line = Trim(raw);
    if (!line.empty() && line.front() == '[') {
      const std::size_t close = line.find(']');
      Block block;
      // The name is the text between '[' and the first ']', trimmed, or the rest of the line when
      // there is no ']'; "[ SET ]x" gives "SET".
      block.name = std::string(Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      block.has_header = true;
      block.lines.push_back(RawLine(raw));
      doc.blocks_.push_back(std::move(block));
      continue;
    }
    Line entry = RawLine(raw);
    const std::size_t eq = line.find('=');
    // A key line needs an '=' and must not start with ';'; a line without '=' is kept only as raw
    // text, and "=x" gives an empty key.
    if (eq != std::string_view::npos && !line.empty() && line.front() != ';') {
      entry.is_key = true;
      entry.key = std::string(Trim(line.substr(0, eq)));
      std::string_view value = Trim(line.substr(eq + 1));
      // The profile functions drop the quotes around a whole value.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      entry.value = std::string(value);
    }
    doc.blocks_.back().lines.push_back(std::move(entry));
  }
  return doc;
}

// True as soon as any line's raw text fails text::IsCp1251Utf8.
bool IniDocument::NeedsUtf8() const {
  for (const Block& b : blocks_)
    for (const Line& l : b.lines)
      if (!text::IsCp1251Utf8(l.raw)) return true;
  return false;
}

std::string IniDocument::Serialize() const {
  std::string utf8;
  for (const Block& b : blocks_)
    for (const Line& l : b.lines) {
      utf8 += l.raw;
      utf8 += "\r\n";
    }
  // Every line, the last included, ends in CRLF.
  if (NeedsUtf8()) return std::string(text::kUtf8Mark) + utf8;
  return text::Utf8ToCp1251(utf8);
}

IniDocument::Block* IniDocument::Find(std::string_view section) {
  for (Block& b : blocks_)
    if (b.has_header && SameName(b.name, section)) return &b;
  return nullptr;
}

const IniDocument::Block* IniDocument::Find(std::string_view section) const {
  return const_cast<IniDocument*>(this)->Find(section);
}

// Reads the first matching key of the first matching section; `value` is untouched when false is
// returned.
bool IniDocument::Get(std::string_view section, std::string_view key, std::string& value) const {
  const Block* b = Find(section);
  if (!b) return false;
  for (const Line& l : b->lines)
    if (l.is_key && SameName(l.key, key)) {
      value = l.value;
      return true;
    }
  return false;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  Block* b = Find(section);
  if (!b) {
    // A missing section is appended at the end holding only its header line.
    blocks_.push_back({std::string(section), true, {RawLine("[" + std::string(section) + "]")}});
    b = &blocks_.back();
  }
  // The raw text is rebuilt as "key=value" with no spaces or quotes; a key that is already present
  // keeps its stored spelling of the name.
  Line line{std::string(key) + "=" + std::string(value), true, std::string(key), std::string(value)};
  for (Line& l : b->lines)
    if (l.is_key && SameName(l.key, key)) {
      line.key = l.key;
      line.raw = l.key + "=" + std::string(value);
      l = std::move(line);
      return;
    }
  // After the section's last non-blank line, so a blank line between
  // sections stays between them.
  std::size_t at = b->lines.size();
  while (at > 1 && Trim(b->lines[at - 1].raw).empty()) --at;
  // With lines [header, "a=1", "", ""], `at` goes 4→3→2 and the key goes in at index 2; the loop
  // stops at 1 so the header stays first.
  b->lines.insert(b->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

// Pairs come in file order, with duplicate keys kept; the result is empty when the section is
// absent.
std::vector<std::pair<std::string, std::string>> IniDocument::Section(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Block* b = Find(section))
    for (const Line& l : b->lines)
      if (l.is_key) out.emplace_back(l.key, l.value);
  return out;
}

// Removes every block with this name, not only the first one Find would return.
void IniDocument::EraseSection(std::string_view section) {
  for (auto it = blocks_.begin(); it != blocks_.end();)
    if (it->has_header && SameName(it->name, section)) it = blocks_.erase(it);
    else ++it;
}

std::string PathToUtf8(std::string_view path) {
  // A path that fits Windows-1251 goes through it exactly; one that does not
  // is already UTF-8 (only paths in UTF-8 can hold such letters).
  if (text::PathFitsText(path)) return text::Cp1251ToUtf8(text::PathToText(path));
  return std::string(path);
}

std::string PathFromUtf8(std::string_view utf8) {
  // UTF-8 that passes text::IsCp1251Utf8 goes back through Windows-1251 to the path form; any
  // other text is returned unchanged.
  if (text::IsCp1251Utf8(utf8)) return text::PathFromText(text::Utf8ToCp1251(utf8));
  return std::string(utf8);
}

}  // namespace dialogs
