# What keeps the builds short on a small machine: a compiler cache when one is installed, a fast
# linker, and precompiled headers for the heavy Qt headers.

# ccache, unless the caller chose a launcher. Paths are taken relative to the source tree, so a
# fresh clone anywhere reuses what an earlier build compiled.
find_program(ORVIX_CCACHE ccache)
if(ORVIX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${ORVIX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  # clang records the time of the header it precompiled and would refuse one the cache hands
  # back.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

# lld links the Qt WebEngine test programs several times faster than the default linker.
find_program(ORVIX_LLD ld.lld)
if(ORVIX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(ORVIX_PCH "Precompile the heavy headers of the window code" ON)

set(ORVIX_PCH_WIDGETS
    <QApplication> <QColor> <QDialog> <QEvent> <QImage> <QKeyEvent> <QMouseEvent> <QPainter>
    <QPixmap> <QPointer> <QString> <QTimer> <QWidget>)
set(ORVIX_PCH_WEB ${ORVIX_PCH_WIDGETS} <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)
set(ORVIX_PCH_TEST <gtest/gtest.h>)
set(ORVIX_PCH_QT_TEST <QSignalSpy> <QTest>)

# GoogleTest and the standard headers, precompiled, make GCC 12 report array bounds in
# std::string concatenation that do not exist (-Warray-bounds), so only clang's builds (the test
# command's) take them and the test sets.
set(ORVIX_PCH_STD <algorithm> <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional>
    <string> <string_view> <vector>)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ORVIX_PCH_STANDARD ON)
endif()

# orvix_precompile(<target> <set>...): the target's sources see those sets of headers precompiled
# (WIDGETS, WEB, TEST, QT_TEST), and the standard headers in clang's builds. Only the window code
# takes them: a precompiled header holds the paths of the tree it was made in, so the compiler
# cache cannot reuse in a fresh clone what its users compiled in another, and the Qt-free code
# compiles fast enough without.
function(orvix_precompile target)
  if(NOT ORVIX_PCH)
    return()
  endif()
  set(sets ${ARGN})
  if(ORVIX_PCH_STANDARD)
    list(APPEND sets STD)
  else()
    list(REMOVE_ITEM sets TEST QT_TEST)
  endif()
  set(headers)
  foreach(set IN LISTS sets)
    list(APPEND headers ${ORVIX_PCH_${set}})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  if(headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()
