#include "engine/rtf_text.h"

#include "os/file.h"

namespace engine {
namespace {

bool IsMarkup(char c) { return c == '\\' || c == '{' || c == '}'; }

void FinishWord(std::string word, std::string& out) {
  if (word == "par" || word == "SEQ num MERGEFORMAT") {
    out += "\r\n";
    return;
  }
  if (word.size() >= 3 && word.front() == '\'') {
    out += static_cast<char>(HexValue(word.substr(1, 2)));
    out.append(word, 3, std::string::npos);
    return;
  }
  bool starts_par = word.rfind("par", 0) == 0;
  if ((word.find(' ') == std::string::npos && !starts_par) || word == "pard") return;
  if (word.back() == ';') return;
  std::erase(word, '\r');
  std::erase(word, '\n');
  if (starts_par) {
    out += "\r\n";
    out.append(word, 3, std::string::npos);
    return;
  }
  std::size_t space = word.find(' ');
  if (space != std::string::npos) out.append(word, space + 1, std::string::npos);
}

}  // namespace

int HexValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else d = static_cast<unsigned char>(c) - '0';
    value = value * 16 + d;
  }
  return value;
}

std::string RtfToText(std::string_view source) {
  if (source.empty()) return {};
  if (source.substr(0, 6) != "{\\rtf1") return std::string(source);
  std::string out;
  std::string word;
  bool collecting = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    char n = i + 1 < source.size() ? source[i + 1] : '\0';
    if (IsMarkup(c)) {
      collecting = true;
    } else if (IsMarkup(n)) {
      collecting = false;
      if (!word.empty()) FinishWord(word, out);
      word.clear();
    }
    if (collecting) word += n;
  }
  return out;
}

bool ReadTextLines(const std::string& path, std::string& out) {
  std::string raw;
  if (!os::ReadWholeFile(path, raw)) return false;
  out.clear();
  out.reserve(raw.size() + 2);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!raw.empty() && raw.back() != '\r' && raw.back() != '\n') out += "\r\n";
  return true;
}

}  // namespace engine
