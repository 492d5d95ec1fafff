# Sources of a folder: every .cpp in it, where files whose name starts with
# "win32_" build only for Windows and "posix_" only for the POSIX hosts.
function(lorvex_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(kept)
  foreach(f IN LISTS all)
    get_filename_component(name ${f} NAME)
    if(name MATCHES "^win32_" AND NOT WIN32)
      continue()
    endif()
    if(name MATCHES "^posix_" AND WIN32)
      continue()
    endif()
    list(APPEND kept ${f})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# A static library made of every source in the calling folder.
function(lorvex_library name)
  lorvex_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# Where tests find their fixtures; Windows builds see the same folders through
# Wine's Z: drive.
if(WIN32)
  set(LORVEX_HOST_PATH_PREFIX "Z:")
else()
  set(LORVEX_HOST_PATH_PREFIX "")
endif()

# A GoogleTest executable of the given sources, registered with CTest.
function(lorvex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  get_filename_component(shared_fixtures ${PROJECT_SOURCE_DIR}/../shared/fixtures ABSOLUTE)
  target_compile_definitions(${name} PRIVATE
    LORVEX_TEST_DATA="${LORVEX_HOST_PATH_PREFIX}${PROJECT_SOURCE_DIR}/tests/fixtures"
    LORVEX_SHARED_FIXTURES="${LORVEX_HOST_PATH_PREFIX}${shared_fixtures}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
endfunction()
