# libsquish for the Windows build: Debian's source package, fetched at build time through an apt
# configuration of the build's own (cmake/debian-source.cmake), built with this build's
# cross-compiler beside the project and installed into the build folder. The sources are never
# part of the project.

include(ExternalProject)

set(KESTROVA_DEBIAN_MIRROR "http://deb.debian.org/debian" CACHE STRING
    "The Debian archive the Windows build takes source packages from")
set(_suite bookworm)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release _os REGEX "^(ID|VERSION_CODENAME)=")
  if("ID=debian" IN_LIST _os)
    foreach(_line IN LISTS _os)
      if(_line MATCHES "^VERSION_CODENAME=(.+)$")
        set(_suite ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
endif()
set(KESTROVA_DEBIAN_SUITE ${_suite} CACHE STRING
    "The Debian release whose source packages the Windows build takes")

set(_squish_root ${CMAKE_BINARY_DIR}/debian-sources/libsquish)
set(_squish_install ${_squish_root}/install)
set(_squish_library ${_squish_install}/lib/${CMAKE_STATIC_LIBRARY_PREFIX}squish${CMAKE_STATIC_LIBRARY_SUFFIX})

ExternalProject_Add(libsquish_debian
  PREFIX ${_squish_root}
  SOURCE_DIR ${_squish_root}/source
  INSTALL_DIR ${_squish_install}
  DOWNLOAD_COMMAND ${CMAKE_COMMAND}
    -DPACKAGE=libsquish -DSUITE=${KESTROVA_DEBIAN_SUITE} -DMIRROR=${KESTROVA_DEBIAN_MIRROR}
    -DWORK_DIR=${_squish_root}/apt -DSOURCE_DIR=${_squish_root}/source
    -P ${CMAKE_CURRENT_LIST_DIR}/debian-source.cmake
  UPDATE_COMMAND ""
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DBUILD_SHARED_LIBS=OFF
    # One thread per call: the program decodes a picture at a time, and no OpenMP runtime DLL.
    -DBUILD_SQUISH_WITH_OPENMP=OFF
  BUILD_BYPRODUCTS ${_squish_library}
  LOG_DOWNLOAD ON
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)

file(MAKE_DIRECTORY ${_squish_install}/include)
add_library(Squish::squish STATIC IMPORTED GLOBAL)
set_target_properties(Squish::squish PROPERTIES
  IMPORTED_LOCATION ${_squish_library}
  INTERFACE_INCLUDE_DIRECTORIES ${_squish_install}/include)
add_dependencies(Squish::squish libsquish_debian)
