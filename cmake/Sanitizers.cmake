# Builds with sanitizers, each configured in a build folder of its own:
#   TIKO_SANITIZE  the whole tree under AddressSanitizer and UndefinedBehaviorSanitizer
#                  (`make sanitize`, build-sanitize/)
#   TIKO_FUZZ      the libFuzzer targets of fuzz/ with clang (`make fuzz`, build-fuzz/)
# Any report stops the program, so a finding fails its test or fuzz run.
option(TIKO_SANITIZE "Build everything with ASan and UBSan" OFF)
option(TIKO_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)

set(_tiko_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
                     -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC leaves float-to-int overflow out of -fsanitize=undefined; clang has it in.
  list(APPEND _tiko_sanitizers -fsanitize=float-cast-overflow)
endif()

if(TIKO_SANITIZE AND TIKO_FUZZ)
  message(FATAL_ERROR "TIKO_SANITIZE and TIKO_FUZZ want build folders of their own")
endif()

if(TIKO_SANITIZE)
  add_compile_options(${_tiko_sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The instrumentation misleads GCC 12's flow analysis inside the standard library (regex,
    # std::function); the plain build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
  # Linked into every program so that leaks in libraries closed at exit keep their names. A
  # preload would also reach the shells, Python and X servers the tests start, whose own leaks
  # are not ours to judge.
  add_library(tiko_keep_libraries SHARED ${CMAKE_CURRENT_LIST_DIR}/KeepLibraries.c)
  set_target_properties(tiko_keep_libraries PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  link_libraries(tiko_keep_libraries)
endif()

if(TIKO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TIKO_FUZZ needs clang (libFuzzer), e.g. -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${_tiko_sanitizers})
  add_link_options(-fsanitize=address,undefined)
  # The libraries the targets link are defined later; CMake resolves them at generate time.
  add_subdirectory(${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_BINARY_DIR}/fuzz)
endif()
