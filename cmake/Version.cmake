# The version of both programs and lorvex-cli is the one in project() above:
# the programs' version resources, the About box, `lorvex-cli --version` and
# the package names all take it from the header made here. Targets that
# show it link lv_version (privately) to see the header.
configure_file(${CMAKE_CURRENT_LIST_DIR}/lorvex_version.h.in
               ${PROJECT_BINARY_DIR}/generated/lorvex_version.h @ONLY)
add_library(lv_version INTERFACE)
target_include_directories(lv_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
# scripts/package.sh reads the version from here to name what it writes.
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")
