# Run by CPack once the package's files are staged: the package's Depends, read by dpkg-shlibdeps
# from the ELF files it holds. (CPack's own reading, CPACK_DEBIAN_PACKAGE_SHLIBDEPS, would also
# call ldconfig from maintainer scripts for the private libQuenta.so, which needs no cache entry.)
file(GLOB_RECURSE _files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(_elves)
foreach(_file IN LISTS _files)
  if(NOT IS_SYMLINK "${_file}")
    file(READ "${_file}" _magic LIMIT 4 HEX)
    if(_magic STREQUAL "7f454c46")
      list(APPEND _elves "${_file}")
    endif()
  endif()
endforeach()
if(NOT _elves)
  message(FATAL_ERROR "no program in the package")
endif()
# dpkg-shlibdeps wants to run in a source package: give it the least of one. (It would rather
# find the files under debian/<package> and says so; that is all its warnings say here.)
set(_work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(MAKE_DIRECTORY "${_work}/debian")
file(TOUCH "${_work}/debian/control")
execute_process(
    COMMAND dpkg-shlibdeps -O ${_elves}
    WORKING_DIRECTORY "${_work}"
    OUTPUT_VARIABLE _out
    ERROR_VARIABLE _errors
    RESULT_VARIABLE _result)
if(NOT _result EQUAL 0 OR NOT _out MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps failed (${_result}): ${_out}${_errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" _depends "${_out}")
string(STRIP "${_depends}" _depends)

# Libraries the launcher loads itself once it needs them (dlopen: api/CurlLibrary.cpp,
# platform/MachineFacts_linux.cpp), which no binary names: their packages, as dpkg knows them.
foreach(_soname IN ITEMS libcurl.so.4 libXrandr.so.2)
  execute_process(
      COMMAND dpkg-query --search "*/${_soname}"
      OUTPUT_VARIABLE _owner
      RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0 OR NOT _owner MATCHES "^([^:,]+)")
    message(FATAL_ERROR "no installed package holds ${_soname}")
  endif()
  string(APPEND _depends ", ${CMAKE_MATCH_1}")
  # The client refuses to send without its protocol limits (CURLOPT_PROTOCOLS_STR, libcurl 7.85).
  if(_soname STREQUAL "libcurl.so.4")
    string(APPEND _depends " (>= 7.85.0)")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_depends}")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
