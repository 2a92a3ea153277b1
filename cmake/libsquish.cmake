# libsquish, the DXT codec the FSH picture reader decodes with, as the target Squish::squish.
# Linux takes Debian's libsquish-dev. Debian builds it for Linux only, so the Windows build makes
# it from Debian's source package with its own compiler (cmake/libsquish-from-debian.cmake).

if(TARGET Squish::squish)
  return()
endif()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/libsquish-from-debian.cmake)
  return()
endif()

find_path(SQUISH_INCLUDE_DIR squish.h)
# The static library, so that the programs need no libsquish at run time.
find_library(SQUISH_LIBRARY NAMES libsquish.a squish)
if(NOT SQUISH_INCLUDE_DIR OR NOT SQUISH_LIBRARY)
  message(FATAL_ERROR "libsquish was not found: install libsquish-dev (scripts/install-deps.sh)")
endif()
add_library(Squish::squish UNKNOWN IMPORTED GLOBAL)
set_target_properties(Squish::squish PROPERTIES
  IMPORTED_LOCATION "${SQUISH_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${SQUISH_INCLUDE_DIR}")
# Debian builds libsquish with OpenMP: its static library needs the OpenMP runtime.
if(SQUISH_LIBRARY MATCHES "\\.a$")
  find_package(OpenMP REQUIRED COMPONENTS CXX)
  set_property(TARGET Squish::squish APPEND PROPERTY INTERFACE_LINK_LIBRARIES OpenMP::OpenMP_CXX)
endif()
