/*
 * Carries paths across the libraries' narrow entry points: on Windows through the text
 * conversions, empty when the path does not fit; elsewhere unchanged.
 */
#include "archive/external/ansi_library_path.h"

#include "text/path_text.h"

namespace archive {

std::string ToAnsiLibraryPath(const std::string& path) {
#ifdef _WIN32
  return text::PathFitsText(path) ? text::PathToText(path) : std::string();
#else
  return path;
#endif
}

std::string FromAnsiLibraryPath(const std::string& library_path) {
#ifdef _WIN32
  return text::PathFromText(library_path);
#else
  return library_path;
#endif
}

}  // namespace archive
