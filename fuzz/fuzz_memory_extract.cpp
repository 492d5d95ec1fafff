// An archive held in memory, as the search unpacks a member: detected from
// the bytes, extracted by the reader of its kind into a member tree with a
// small budget, its volumes looked up beside it. Nothing is read or written
// on disk, and the tree never holds more than its budget.
#include <cstdlib>

#include "archive/extractors.h"
#include "engine/member_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const archive::MemoryArchive bytes{data, size, 0x54E84A26};
  // The name picks the reader of a kind that goes by name (".tar", ".a01").
  for (const char* name : {"/nonexistent-fuzz/in.bin", "/nonexistent-fuzz/in.tar"}) {
    auto run = archive::OpenMemoryExtractor(name, bytes, {[](archive::TArcType) { return true; }, ""});
    if (!run || run->NeedsArchiveFile()) continue;
    engine::MemberTree tree("/nonexistent-fuzz/out", 1 << 20);
    run->EntryReceiver = &tree;
    run->FileSpec = {"*.*"};
    run->Passwords = {"SECRET"};
    run->MemoryNeighbour = [&](const std::string&, archive::MemoryArchive& next) {
      next = bytes;
      return true;
    };
    run->Extract();
    if (tree.Held() > (1 << 20)) std::abort();
  }
  return 0;
}
