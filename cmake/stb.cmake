# The stb single-file libraries from Debian's libstb-dev, as the header-only target Stb::stb.
# They are plain C and C++ headers, so the Windows build takes the same ones.

if(TARGET Stb::stb)
  return()
endif()
# Outside the cross-compiler's root too: the headers are the same for every target.
find_path(STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH)
if(NOT STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb was not found: install libstb-dev (scripts/install-deps.sh)")
endif()
add_library(Stb::stb INTERFACE IMPORTED)
set_target_properties(Stb::stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${STB_INCLUDE_DIR}")
