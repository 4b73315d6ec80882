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
endif()

# lld links the Qt WebEngine test programs several times faster than the default linker.
find_program(ORVIX_LLD ld.lld)
if(ORVIX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(ORVIX_PCH "Precompile the Qt headers of the window libraries" ON)

set(ORVIX_PCH_WIDGETS
    <QApplication> <QDialog> <QEvent> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPixmap>
    <QPointer> <QString> <QTimer> <QWidget>)
set(ORVIX_PCH_WEB ${ORVIX_PCH_WIDGETS} <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)

# orvix_precompile(<target> WIDGETS|WEB): the target's sources see that set of headers
# precompiled; the window libraries and the window tests take them. With GoogleTest or the
# standard headers alone precompiled, GCC 12 reports array bounds in std::string concatenation that do not exist
# (-Warray-bounds), in the Qt-free libraries and in the tests alike.
function(orvix_precompile target set)
  if(NOT ORVIX_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ORVIX_PCH_${set}})
endfunction()
