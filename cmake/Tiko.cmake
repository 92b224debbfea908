# Shared build helpers. Every module lives in its own folder with its own CMakeLists.txt, so that
# a module that does not build yet never stops the others.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(tiko_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TIKO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(tiko_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# tiko_library(NAME DIR <folder> [DEPS ...]): a static library of every .cpp under <folder>.
function(tiko_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tiko_warnings(${name})
endfunction()

# tiko_test(NAME SOURCES ... LIBS ...): one GoogleTest program, registered with CTest.
function(tiko_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # A source still being written by someone else must not stop everybody's configure.
  set(present "")
  foreach(src ${ARG_SOURCES})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} OR EXISTS ${src})
      list(APPEND present ${src})
    else()
      message(WARNING "${name}: missing source ${src}, left out")
    endif()
  endforeach()
  if(NOT present)
    return()
  endif()
  add_executable(${name} ${present})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TIKO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TIKO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  tiko_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300
    ENVIRONMENT "ALSOFT_DRIVERS=null")
endfunction()
