# Common compile settings for every target of the project.
add_library(pp_options INTERFACE)
target_include_directories(pp_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(pp_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                            -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                            -Wimplicit-fallthrough)
# LLVM's linker where it is installed (scripts/install-deps installs it): it links the tests'
# executables for about a third of the CPU time of the system's linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PP_HAVE_LLD)
if(PP_HAVE_LLD)
  target_link_options(pp_options INTERFACE -fuse-ld=lld)
endif()
if(PP_WARNINGS_AS_ERRORS)
  target_compile_options(pp_options INTERFACE -Werror)
endif()
if(PP_SANITIZE)
  target_compile_options(pp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(pp_options INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer for the code that uses threads (the strip mesh workers). It cannot be
# combined with AddressSanitizer, so it has a build of its own.
option(PP_TSAN "Build with ThreadSanitizer (not together with PP_SANITIZE)" OFF)
if(PP_TSAN AND PP_SANITIZE)
  message(FATAL_ERROR "PP_TSAN and PP_SANITIZE cannot be combined: use separate build directories")
endif()
if(PP_TSAN)
  target_compile_options(pp_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(pp_options INTERFACE -fsanitize=thread)
endif()

# Precompiled headers (CI's sanitizer build): parsing the standard library, fmt, GLM and JSON
# is over half of a file's compile time at -O0, and each of the two headers below is parsed
# once for the whole build instead of once per file. Off by default: a precompiled header
# that changes invalidates every object of a build, and the incremental builds do not need it.
option(PP_PCH "Precompile the headers most files include (the sanitizer build)" OFF)
if(PP_PCH)
  # A precompiled header must be used with the options it was made with, and thread support
  # is one (SDL's flags turn it on for the targets that use SDL).
  target_compile_options(pp_options INTERFACE -pthread)
  set(PP_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map>
                     <memory> <optional> <string> <string_view> <unordered_map> <vector>
                     <fmt/format.h> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp>
                     <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
  file(WRITE ${CMAKE_BINARY_DIR}/pp_pch_empty.cpp "// The precompiled headers' own translation unit.\n")
  add_library(pp_pch_library OBJECT ${CMAKE_BINARY_DIR}/pp_pch_empty.cpp)
  target_link_libraries(pp_pch_library PRIVATE pp_options fmt::fmt glm::glm nlohmann_json::nlohmann_json)
  target_precompile_headers(pp_pch_library PRIVATE ${PP_PCH_HEADERS})
  if(PP_BUILD_TESTS)
    add_library(pp_pch_test OBJECT ${CMAKE_BINARY_DIR}/pp_pch_empty.cpp)
    target_link_libraries(pp_pch_test PRIVATE pp_options fmt::fmt glm::glm nlohmann_json::nlohmann_json
                                              GTest::gmock GTest::gtest)
    target_precompile_headers(pp_pch_test PRIVATE ${PP_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endif()

# pp_library(<name> [NO_PCH] SOURCES ... DEPS ...): one library target per folder. NO_PCH for a
# target whose own flags contradict the precompiled header's (a feature-test macro).
function(pp_library name)
  cmake_parse_arguments(ARG "NO_PCH" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC pp_options ${ARG_DEPS})
  if(PP_PCH AND NOT ARG_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM pp_pch_library)
  endif()
endfunction()

# pp_test(<name> SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(pp_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE pp_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  if(PP_PCH)
    target_precompile_headers(${name} REUSE_FROM pp_pch_test)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()
