# Every outside library, found once, as an imported target. Only platform/ links these.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
# RERIZOR_BULLET_MT: Bullet 3.24 built from Debian's source package with its thread support
# (scripts/build-bullet-mt.sh, which scripts/install-deps.sh runs when RERIZOR_BULLET_MT=1),
# found in RERIZOR_BULLET_MT_PREFIX. Off: Debian's single-threaded Bullet.
option(RERIZOR_BULLET_MT "Use the thread-enabled Bullet built by scripts/build-bullet-mt.sh" OFF)
set(RERIZOR_BULLET_MT_PREFIX "$ENV{HOME}/.cache/rerizor/bullet-mt-3.24" CACHE PATH
  "Where scripts/build-bullet-mt.sh installed the thread-enabled Bullet")
if(RERIZOR_BULLET_MT)
  set(ENV{PKG_CONFIG_PATH} "${RERIZOR_BULLET_MT_PREFIX}/lib/pkgconfig:$ENV{PKG_CONFIG_PATH}")
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET NO_CMAKE_PATH bullet)
  if(NOT BULLET_PREFIX STREQUAL RERIZOR_BULLET_MT_PREFIX)
    message(FATAL_ERROR "RERIZOR_BULLET_MT: no thread-enabled Bullet in ${RERIZOR_BULLET_MT_PREFIX}"
      " (run scripts/build-bullet-mt.sh)")
  endif()
  target_compile_definitions(PkgConfig::BULLET INTERFACE BT_THREADSAFE=1 RERIZOR_BULLET_MT=1)
else()
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION ${RECAST_${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

if(RERIZOR_TESTS)
  find_package(GTest 1.12 CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(RERIZOR_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
