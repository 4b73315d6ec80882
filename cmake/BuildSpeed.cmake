# What keeps the builds short on a small machine: a compiler cache when one is installed, a fast
# linker, and precompiled headers for the heavy Qt and GoogleTest headers.

# ccache, unless the caller chose a launcher. Paths are taken relative to the source tree, so a
# fresh clone anywhere reuses what an earlier build compiled.
find_program(ORVIX_CCACHE ccache)
if(ORVIX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${ORVIX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# lld links the Qt WebEngine test programs several times faster than the default linker.
find_program(ORVIX_LLD ld.lld)
if(ORVIX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(ORVIX_PCH "Precompile the Qt and GoogleTest headers" ON)

set(ORVIX_PCH_WIDGETS
    <QApplication> <QDialog> <QEvent> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPixmap>
    <QPointer> <QString> <QTimer> <QWidget>)
set(ORVIX_PCH_WEB ${ORVIX_PCH_WIDGETS} <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)

# orvix_precompile(<target> [WIDGETS|WEB] [TEST]): the target's sources see that set of headers
# precompiled; TEST adds GoogleTest. The Qt-free libraries take none: their headers are light, and
# GCC 12 then inlines std::string differently and reports array bounds that do not exist.
function(orvix_precompile target)
  if(NOT ORVIX_PCH)
    return()
  endif()
  set(headers)
  foreach(set WIDGETS WEB)
    if(set IN_LIST ARGN)
      set(headers ${ORVIX_PCH_${set}})
    endif()
  endforeach()
  if("TEST" IN_LIST ARGN)
    list(PREPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
