// The path of a file found inside an archive, as the result list shows it and
// list files keep it: the outermost archive, " <", the chain of members, ">".
// Each member level starts with the path separator and levels are joined by
// a doubled separator: 'C:\d\a.zip <\inner\b.zip\\c.txt>'. This is the one
// place that writes and reads that form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `archive` followed by " <", `member_chain` (with its leading separator)
// and ">".
std::string MemberPath(std::string_view archive, std::string_view member_chain);

// Whether `path` names a member of an archive (it holds " <").
bool IsMemberPath(std::string_view path);

// The outermost archive of a member path (up to, not including, " <"); any
// other path whole.
std::string_view ArchiveOfMemberPath(std::string_view path);

// Where the member part " <...>" of a member path lies inside `text` (which
// may go on after it, as a list-file line does): its offset and length, the
// length 0 when there is none.
struct MemberSuffix {
  std::size_t offset = 0;
  std::size_t length = 0;
};
MemberSuffix FindMemberSuffix(std::string_view text);

// The archive and each member level in order: {"C:\d\a.zip", "inner\b.zip",
// "c.txt"}; empty when `path` is no member path. `separator` is the path
// separator the chain was written with.
std::vector<std::string> MemberChain(std::string_view path, char separator);

}  // namespace engine
