# The version of both programs and lorvex-cli is the one in project() above:
# the programs' version resources, the About box, `lorvex-cli --version` and
# the package names all take it from the header made here.
configure_file(${CMAKE_CURRENT_LIST_DIR}/lorvex_version.h.in
               ${PROJECT_BINARY_DIR}/generated/lorvex_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
# scripts/package.sh reads the version from here to name what it writes.
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")
