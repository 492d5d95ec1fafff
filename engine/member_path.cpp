/*
 * Builds and reads the text form of an archive-member path: the outer archive, " <", the member
 * chain, ">". MemberPath writes it, and every reader here keys on the first " <" in the text.
 */
#include "engine/member_path.h"

namespace engine {

namespace {

constexpr std::string_view kOpen = " <";
constexpr char kClose = '>';

}  // namespace

std::string MemberPath(std::string_view archive, std::string_view member_chain) {
  std::string out;
  // The exact final size: the archive, the two bytes of " <", the chain and one byte for ">".
  out.reserve(archive.size() + member_chain.size() + kOpen.size() + 1);
  out.append(archive);
  out.append(kOpen);
  out.append(member_chain);
  out.push_back(kClose);
  return out;
}

bool IsMemberPath(std::string_view path) { return path.find(kOpen) != std::string_view::npos; }

std::string_view ArchiveOfMemberPath(std::string_view path) {
  // When there is no " <", find gives npos and substr(0, npos) returns the whole path.
  return path.substr(0, path.find(kOpen));
}

MemberSuffix FindMemberSuffix(std::string_view text) {
  const std::size_t from = text.find(kOpen);
  if (from == std::string_view::npos) return {};
  // The ">" is sought only from the " <" on. The length runs through it: in "a <\b>x", from is 1
  // and to is 5, giving length 5 for " <\b>".
  const std::size_t to = text.find(kClose, from);
  if (to == std::string_view::npos) return {};
  return {from, to - from + 1};
}

std::vector<std::string> MemberChain(std::string_view path, char separator) {
  std::vector<std::string> chain;
  const std::size_t open = path.find(kOpen);
  if (open == std::string_view::npos) return chain;
  chain.emplace_back(path.substr(0, open));
  std::string_view members = path.substr(open + kOpen.size());
  // The first level's leading separator and the closing ">" are stripped, so
  // "\inner\b.zip\\c.txt>" splits into "inner\b.zip" and "c.txt"; an empty chain still yields one
  // empty level.
  if (!members.empty() && members.front() == separator) members.remove_prefix(1);
  if (!members.empty() && members.back() == kClose) members.remove_suffix(1);
  const char level_break[] = {separator, separator};
  const std::string_view brk(level_break, 2);
  std::size_t start = 0;
  while (true) {
    const std::size_t cut = members.find(brk, start);
    chain.emplace_back(members.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + brk.size();
  }
  return chain;
}

}  // namespace engine
