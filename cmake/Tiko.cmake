# Shared build helpers. Every module lives in its own folder with its own CMakeLists.txt; a
# folder or a source that a list names must exist, so that a rename or a lost file stops the
# configure step instead of quietly building less.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(tiko_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TIKO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tiko_subdirectories(<folder> ...): add_subdirectory for each, failing when one is missing.
function(tiko_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt is missing; "
                          "remove '${dir}' from the list in ${CMAKE_CURRENT_LIST_FILE} if the folder is gone")
    endif()
    add_subdirectory(${dir})
    set_property(DIRECTORY APPEND PROPERTY TIKO_LISTED_FOLDERS ${dir})
  endforeach()
endfunction()

# tiko_no_unlisted_folders([EXCEPT <folder> ...]): fails when a folder here has a CMakeLists.txt
# but no tiko_subdirectories list names it, so that a new folder (or one a merge dropped from a
# list) is never left out of the build unseen.
function(tiko_no_unlisted_folders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  get_property(listed DIRECTORY PROPERTY TIKO_LISTED_FOLDERS)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT child IN_LIST listed AND NOT child IN_LIST ARG_EXCEPT)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has a CMakeLists.txt that no list in "
                          "${CMAKE_CURRENT_LIST_FILE} names: add '${child}' to its tiko_subdirectories")
    endif()
  endforeach()
endfunction()

# tiko_sources(<out-var> <folder>): every .cpp under the folder; none at all is an error.
function(tiko_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "${dir} holds no .cpp file")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# tiko_library(NAME [DIR <folder>] [DEPS ...]): a static library of every .cpp under <folder>.
function(tiko_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  tiko_sources(srcs ${ARG_DIR})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tiko_warnings(${name})
endfunction()

# Fails when a source a target names is not there.
function(tiko_require_sources owner)
  foreach(src ${ARGN})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "${owner}: the source ${src} is missing")
    endif()
  endforeach()
endfunction()

# Every test process of the suite runs with sound going to the null output, and with the
# software rasteriser on a few threads: ctest runs several test processes at once, and one
# rasteriser thread per core in each of them only makes them wait for each other.
set(TIKO_TEST_RASTER_THREADS 2 CACHE STRING "Threads of Mesa's llvmpipe in each test process")

# tiko_test(NAME SOURCES ... LIBS ... [LABELS ...]): one GoogleTest program, registered with
# CTest. Case names of parameterised tests come from their name generators; values are never
# printed into the test's name. The label "screens" marks programs that only take pictures for a
# person to look at: `make test` leaves them out, `make screens` runs them.
function(tiko_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "${name}: no SOURCES")
  endif()
  tiko_require_sources(${name} ${ARG_SOURCES})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TIKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TIKO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  tiko_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    # One value per property: gtest_discover_tests flattens lists in PROPERTIES.
    PROPERTIES TIMEOUT 300 ENVIRONMENT "ALSOFT_DRIVERS=null"
               ENVIRONMENT_MODIFICATION "LP_NUM_THREADS=set:${TIKO_TEST_RASTER_THREADS}"
               LABELS "${ARG_LABELS}")
endfunction()

# The older name of tiko_subdirectories, for lists still being written on other branches; the
# folder must exist all the same.
function(tiko_optional_subdirectory dir)
  tiko_subdirectories(${dir})
endfunction()
