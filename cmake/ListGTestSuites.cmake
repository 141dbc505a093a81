cmake_minimum_required(VERSION 3.25)
# Run after a test executable is built: writes one add_test per GoogleTest suite it holds, or
# per test with PER_TEST=ON. SLOW (comma-separated suite names) get ten times COST, or 1000 when
# COST is 0.
# A freshly linked file can be briefly busy ("Text file busy") while another build job that was
# forked at the same moment still holds it open: try a few times.
foreach(attempt RANGE 1 5)
  execute_process(
    COMMAND "${EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKDIR}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
  if(result EQUAL 0)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
endforeach()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${result}):\n${listing}${errors}")
endif()
if(NOT COST)
  set(COST 0)
endif()
if(COST EQUAL 0)
  set(slow_cost 1000)
else()
  math(EXPR slow_cost "${COST} * 10")
endif()
string(REPLACE "," ";" slow_suites "${SLOW}")

set(content "")
set(count 0)
set(suite "")
# One CTest test: `filter` selects what it runs.
macro(add_entry name filter cost)
  string(APPEND content
    "add_test([=[${NAME}.${name}]=] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([=[${NAME}.${name}]=] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost} "
    "WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
  math(EXPR count "${count} + 1")
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot; a parameter comment may follow.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(cost ${COST})
    # A parameterised suite is listed as Prefix/Suite.
    string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
    if(suite IN_LIST slow_suites OR bare_suite IN_LIST slow_suites)
      set(cost ${slow_cost})
    endif()
    if(NOT PER_TEST)
      add_entry("${suite}" "${suite}.*" ${cost})
    endif()
  elseif(PER_TEST AND suite AND line MATCHES "^  ([^ #]+)")
    set(test "${CMAKE_MATCH_1}")
    add_entry("${suite}.${test}" "${suite}.${test}" ${cost})
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test suite")
endif()
file(WRITE "${OUT}" "${content}")
