# Common compile settings for every target of the project.
add_library(pp_options INTERFACE)
target_include_directories(pp_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(pp_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                            -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                            -Wimplicit-fallthrough)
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

# pp_library(<name> SOURCES ... DEPS ...): one library target per folder.
function(pp_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC pp_options ${ARG_DEPS})
endfunction()

# pp_test(<name> SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(pp_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE pp_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()
