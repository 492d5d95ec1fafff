#include "cli/output.h"

namespace cli {

// The UTF-8 bytes go to the stream unchanged, with no recoding.
void Write(std::FILE* stream, std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stream); }

}  // namespace cli
