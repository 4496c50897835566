# Every outside library comes from a Debian package (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(glm REQUIRED)
find_package(TinyGLTF REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The fast PNG writer of the screen pictures (engine/platform).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)

if(PP_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PP_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Window, GL context and input (engine/platform) and the GL ES 3 renderer (engine/render).
# CMake's FindOpenGL has no GLES targets: GLES comes from pkg-config, EGL from FindOpenGL.
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
find_package(OpenGL REQUIRED COMPONENTS EGL)

# Bullet (engine/physics), single precision. CMake's own find module: Debian's BulletConfig.cmake
# names a relative include folder and a library that is not installed. One target wraps it,
# its headers included as system headers so that their warnings stay out of ours.
find_package(Bullet MODULE REQUIRED)
add_library(Bullet::Bullet INTERFACE IMPORTED)
target_include_directories(Bullet::Bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(Bullet::Bullet INTERFACE ${BULLET_LIBRARIES})
