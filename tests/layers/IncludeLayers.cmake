# Fails when a source file includes a project header from a folder that its own folder may not
# use. Includes without a folder (generated headers) are always allowed.
#
#   cmake -DSOURCE_DIR=<repository> -P IncludeLayers.cmake

# Each code folder and the folders it may include, itself first. Bottom to top.
set(layers
    "platform:platform"
    "api:api,platform"
    "stats:stats,api,platform"
    "config:config,platform"
    "session:session,config,api,platform"
    "ui/base:ui/base,platform"
    "ui/skin:ui/skin,ui/base,platform"
    "ui/web:ui/web,ui/skin,ui/base,session,config,api,platform"
    "ui/account:ui/account,ui/web,ui/skin,ui/base,session,config,api,platform"
    "ui/main:ui/main,ui/account,ui/web,ui/skin,ui/base,session,config,api,platform"
    "app:app,ui/main,ui/account,ui/web,ui/skin,ui/base,session,config,api,platform"
    "portal:portal")

set(violations "")
foreach(layer IN LISTS layers)
  string(REPLACE ":" ";" parts "${layer}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()
      endif()
      set(ok FALSE)
      foreach(target IN LISTS allowed)
        string(FIND "${header}" "${target}/" at)
        if(at EQUAL 0)
          # ui/skin/ must not pass for a folder named ui/skinny/ and so on: the prefix ends at /.
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
        string(APPEND violations "  ${where}: \"${header}\" (${folder} may include: ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes that point up or sideways:\n${violations}")
endif()
message(STATUS "every include points down")
