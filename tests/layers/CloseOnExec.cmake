# Fails when the shipped code opens a file, a pipe or a socket that a program the launcher starts
# (a setup program, the desktop's opener, the update copy) would inherit: every descriptor is
# made close-on-exec when it is made. std::fstream, mkstemp, pipe and creat cannot ask for that
# and are refused, and so is fopen without "e" in its mode; open, openat, mkostemp, pipe2, socket
# and accept4 must name O_CLOEXEC or SOCK_CLOEXEC in their call. Qt's files and sockets are
# close-on-exec already.
#
#   cmake -DSOURCE_DIR=<repository> -P CloseOnExec.cmake

set(folders api app config platform session stats ui)
set(refused "std::[io]?fstream|[^A-Za-z0-9_]mkstemps?\\(|[^A-Za-z0-9_.>]pipe\\(|[^A-Za-z0-9_]creat\\(")
# A call up to its statement's end (";" itself would split CMake's list).
set(checked "[^A-Za-z0-9_.>](open|openat|mkostemps?|pipe2|socket|accept4)\\([^;]*")

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
    string(REGEX MATCHALL "${refused}" found "${text}")
    foreach(call IN LISTS found)
      string(APPEND violations "  ${where}: ${call}\n")
    endforeach()
    string(REGEX MATCHALL "[^A-Za-z0-9_]fopen\\([^;]*" opens "${text}")
    foreach(call IN LISTS opens)
      if(NOT call MATCHES ",[ \t\n]*\"[a-z+]*e[a-z+]*\"")
        string(APPEND violations "  ${where}: ${call} (fopen without \"e\")\n")
      endif()
    endforeach()
    string(REGEX MATCHALL "${checked}" calls "${text}")
    foreach(call IN LISTS calls)
      if(NOT call MATCHES "CLOEXEC")
        string(APPEND violations "  ${where}: ${call}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "descriptors that programs the launcher starts would inherit:\n${violations}")
endif()
message(STATUS "every descriptor is made close-on-exec")
