# Registers a GoogleTest executable with CTest as one test per test suite, so that a suite runs
# in one process instead of one process per test (starting a sanitized process costs more than
# most tests). The list is read from the executable after each build; a failing test is still
# named by GoogleTest's output.
#
#   add_gtest_suites(target [PER_TEST] [TIMEOUT seconds] [COST n] [SLOW suite...])
#
# PER_TEST registers every test on its own instead (for executables whose tests are long, such
# as whole plays: a suite of long tests in one process would bound how soon a parallel run
# ends). COST orders the executable's tests before those of lower cost when CTest runs tests in
# parallel, and the SLOW suites (known to take longest) start before the rest: without costs
# from an earlier run, CTest would start them in listing order, possibly last.
function(add_gtest_suites target)
  cmake_parse_arguments(ARG "PER_TEST" "TIMEOUT;COST" "SLOW" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  set(per_test OFF)
  if(ARG_PER_TEST)
    set(per_test ON)
  endif()
  list(JOIN ARG_SLOW "," slow)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${list_file}"
            -D "NAME=${target}" -D "TIMEOUT=${ARG_TIMEOUT}"
            -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}" -D "PER_TEST=${per_test}"
            -D "COST=${ARG_COST}" -D "SLOW=${slow}"
            -P "${CMAKE_SOURCE_DIR}/cmake/ListGTestSuites.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  # Before the first build there is no list: a placeholder test fails and says why.
  file(WRITE "${include_file}"
    "if(EXISTS \"${list_file}\")\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
