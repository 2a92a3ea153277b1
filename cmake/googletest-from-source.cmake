# GoogleTest for a cross build: Debian ships it built only for the host, so the Windows build
# compiles it from the sources of Debian's `googletest` package.
set(KESTROVA_GOOGLETEST_SOURCE "/usr/src/googletest"
    CACHE PATH "GoogleTest sources, built as part of a cross build")
if(NOT EXISTS "${KESTROVA_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in ${KESTROVA_GOOGLETEST_SOURCE}: "
                      "install Debian's googletest package or set KESTROVA_GOOGLETEST_SOURCE")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${KESTROVA_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
# GoogleTest's own sources are not held to this project's warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
# GoogleTest's own CMake names them GTest::gtest and GTest::gtest_main, as find_package does.
