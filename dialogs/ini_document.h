// A settings file ("Lorvex.ini", "Varnel.ini") held in memory: sections of
// "key=value" lines in UTF-8. The file on disk is Windows-1251 while every
// letter in it fits, else UTF-8 behind a byte order mark (EF BB BF), which
// Parse recognises; lines it does not change keep their bytes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dialogs {

class IniDocument {
 public:
  // The file's bytes: UTF-8 after a byte order mark, Windows-1251 without one.
  static IniDocument Parse(std::string_view bytes);
  // The bytes to write: Windows-1251 when every letter fits, else UTF-8 with
  // the byte order mark.
  std::string Serialize() const;
  bool NeedsUtf8() const;

  // Values in UTF-8. Section and key names compare without regard to ASCII
  // case, as the system's profile functions do.
  bool Get(std::string_view section, std::string_view key, std::string& value) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const;
  void EraseSection(std::string_view section);

 private:
  struct Line {
    std::string raw;  // as read (UTF-8), or as last set
    bool is_key = false;
    std::string key, value;
  };
  static Line RawLine(std::string raw) { return {std::move(raw), false, {}, {}}; }
  struct Block {
    std::string name;  // empty for the lines before the first section
    bool has_header = false;
    std::vector<Line> lines;
  };
  Block* Find(std::string_view section);
  const Block* Find(std::string_view section) const;
  std::vector<Block> blocks_;
};

// A path (os/'s form) as the UTF-8 the document holds, and back.
std::string PathToUtf8(std::string_view path);
std::string PathFromUtf8(std::string_view utf8);

}  // namespace dialogs
