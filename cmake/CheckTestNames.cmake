# Run by the test "Tests.EveryNameIsReadable": lists the suite as `ctest -N` does and fails on a
# name that tells nothing, as a parameterised case without a name generator gets ("/3").
# -D CTEST=<ctest> -D BUILD_DIR=<the build folder>
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD_DIR} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(unreadable "")
foreach(line ${lines})
  if(line MATCHES "Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "/[0-9]+$" OR name MATCHES "GetParam|[0-9A-F][0-9A-F]-[0-9A-F][0-9A-F]")
      list(APPEND unreadable "${name}")
    endif()
  endif()
endforeach()
if(unreadable)
  list(JOIN unreadable "\n  " shown)
  message(FATAL_ERROR "Test names without a case name (give the INSTANTIATE_TEST_SUITE_P a name "
                      "generator):\n  ${shown}")
endif()
message(STATUS "every test name is readable")
