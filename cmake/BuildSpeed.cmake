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
  # clang records the time of the header it precompiled and refuses a cached header built in
  # another clone.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

# lld links the Qt WebEngine test programs several times faster than the default linker.
find_program(ORVIX_LLD ld.lld)
if(ORVIX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(ORVIX_PCH "Precompile the heavy headers (Qt; with clang also the standard ones and GoogleTest)" ON)

set(ORVIX_PCH_GUI <QColor> <QImage> <QPainter> <QString>)
set(ORVIX_PCH_WIDGETS ${ORVIX_PCH_GUI}
    <QApplication> <QDialog> <QEvent> <QKeyEvent> <QMouseEvent> <QPixmap> <QPointer> <QTimer>
    <QWidget>)
set(ORVIX_PCH_WEB ${ORVIX_PCH_WIDGETS} <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)
set(ORVIX_PCH_TEST <gtest/gtest.h>)
set(ORVIX_PCH_QT_TEST <QSignalSpy> <QTest>)

# The standard headers most sources see, and GoogleTest, make GCC 12 report array bounds in
# std::string concatenation that do not exist (-Warray-bounds) when they are precompiled, so only
# clang's builds (the test command's) take them.
set(ORVIX_PCH_STD <algorithm> <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional>
    <string> <string_view> <vector>)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ORVIX_PCH_STANDARD ON)
endif()

# orvix_precompile(<target> [<set>...]): the target's sources see those sets of Qt headers (GUI,
# WIDGETS, WEB, QT_TEST) precompiled; in clang's builds also the standard headers, and
# GoogleTest with the set TEST.
function(orvix_precompile target)
  if(NOT ORVIX_PCH)
    return()
  endif()
  set(sets ${ARGN})
  if(ORVIX_PCH_STANDARD)
    list(APPEND sets STD)
  else()
    list(REMOVE_ITEM sets TEST)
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
