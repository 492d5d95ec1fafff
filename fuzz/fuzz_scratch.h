// A scratch folder per fuzzing process: the input is written to a file in it
// (the engine reads archives from files), extraction goes into its "out"
// folder, and anything that appears elsewhere in it is a confinement failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {
class TUnBase;
}

namespace fuzz {

struct Scratch {
  std::string root;      // ends with '/'
  std::string archive;   // root + "input" + extension
  std::string out;       // root + "out/"
};

// Writes `data` to the scratch archive (named with `extension`) and empties
// the out folder.
const Scratch& Prepare(const std::uint8_t* data, std::size_t size, const char* extension);
// Aborts when anything but the archive and the out folder exists in root.
void CheckConfined();

// Extracts every entry of the scratch archive into the out folder with the
// reader's own options already set, then checks confinement. With
// `cap_output` a run is cancelled after a few hundred written blocks: some
// streams legitimately expand a thousandfold, and each input must stay quick.
void ExtractConfined(archive::TUnBase& reader, const Scratch& s, bool cap_output);

}  // namespace fuzz
