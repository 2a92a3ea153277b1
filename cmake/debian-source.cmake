# Fetches and unpacks a Debian source package with an apt configuration of its own, so that the
# system's apt (its sources, lists and cache) is left as it is. apt checks the files against the
# archive's signed index; dpkg-source unpacks them with Debian's patches applied.
#
#   cmake -DPACKAGE=libsquish -DSUITE=bookworm -DMIRROR=http://deb.debian.org/debian
#         -DWORK_DIR=<apt's folders> -DSOURCE_DIR=<the unpacked sources> -P debian-source.cmake

foreach(variable PACKAGE SUITE MIRROR WORK_DIR SOURCE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian-source.cmake needs -D${variable}=...")
  endif()
endforeach()

find_program(APT_GET apt-get REQUIRED)
find_program(DPKG_SOURCE dpkg-source REQUIRED)
set(keyring /usr/share/keyrings/debian-archive-keyring.gpg)
if(NOT EXISTS ${keyring})
  message(FATAL_ERROR "${keyring} is missing: install debian-archive-keyring")
endif()

file(MAKE_DIRECTORY ${WORK_DIR}/lists/partial ${WORK_DIR}/cache/archives/partial ${WORK_DIR}/download)
file(WRITE ${WORK_DIR}/sources.list "deb-src [signed-by=${keyring}] ${MIRROR} ${SUITE} main\n")
set(apt_options
  -o Dir::Etc::sourcelist=${WORK_DIR}/sources.list
  -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists=${WORK_DIR}/lists
  -o Dir::Cache=${WORK_DIR}/cache
  -o Debug::NoLocking=1
  -o APT::Sandbox::User=root
  -q)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}/download RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "Fetching the Debian source package ${PACKAGE} failed (${result}): ${command}")
  endif()
endfunction()

run(${APT_GET} ${apt_options} update)
file(GLOB old ${WORK_DIR}/download/*)
if(old)
  file(REMOVE_RECURSE ${old})
endif()
run(${APT_GET} ${apt_options} source --download-only ${PACKAGE})
file(GLOB dsc ${WORK_DIR}/download/*.dsc)
list(LENGTH dsc count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "apt-get source ${PACKAGE} left ${count} .dsc files, not one")
endif()
file(REMOVE_RECURSE ${SOURCE_DIR})
run(${DPKG_SOURCE} -x ${dsc} ${SOURCE_DIR})
