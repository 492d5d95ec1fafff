# The RAR library the Windows tests load, "unrar3.dll", built from the UnRAR
# source beside the project (../shared/third_party/unrar). It is a test-only
# step: the programs never ship it. Without the source nothing is built and
# the RAR tests skip, saying why.
get_filename_component(LORVEX_UNRAR_SOURCE ${PROJECT_SOURCE_DIR}/../shared/third_party/unrar ABSOLUTE)
set(LORVEX_UNRAR_DLL ${CMAKE_BINARY_DIR}/unrar/unrar3.dll)
if(WIN32 AND EXISTS ${LORVEX_UNRAR_SOURCE}/dll.cpp)
  file(GLOB unrar_inputs ${LORVEX_UNRAR_SOURCE}/*.cpp ${LORVEX_UNRAR_SOURCE}/*.hpp)
  add_custom_command(
    OUTPUT ${LORVEX_UNRAR_DLL}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-unrar-dll.sh ${LORVEX_UNRAR_SOURCE} ${LORVEX_UNRAR_DLL} 2
    DEPENDS ${unrar_inputs} ${LORVEX_UNRAR_SOURCE}/makefile ${LORVEX_UNRAR_SOURCE}/dll.def
            ${PROJECT_SOURCE_DIR}/scripts/build-unrar-dll.sh
    COMMENT "Building unrar3.dll for the tests"
    VERBATIM)
  add_custom_target(unrar3_dll DEPENDS ${LORVEX_UNRAR_DLL})
elseif(WIN32)
  message(STATUS "No UnRAR source in ${LORVEX_UNRAR_SOURCE}: the RAR library tests will skip")
endif()

# Puts the test RAR library beside the executable of `target` (the programs
# look for it in their own folder first) before `consumer` (default: target
# itself) is built.
function(lorvex_unrar_beside target)
  if(NOT TARGET unrar3_dll)
    return()
  endif()
  set(consumer ${target})
  if(ARGC GREATER 1)
    set(consumer ${ARGV1})
  endif()
  add_custom_target(${target}_unrar3
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LORVEX_UNRAR_DLL} $<TARGET_FILE_DIR:${target}>
    DEPENDS unrar3_dll
    VERBATIM)
  add_dependencies(${consumer} ${target}_unrar3)
endfunction()
