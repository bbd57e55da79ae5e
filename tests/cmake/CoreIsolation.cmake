# The layers, checked both ways. Run as cmake -DSOURCE_DIR=<the source tree> -P this file; with
# -DONLY=<rule> it runs one rule alone (core, shared, frontends, wincmake), and every rule names
# what it found.
#
#   core       the core (timing, lcd, game) includes itself and the standard library only: never
#              the face, the store, the policy nor a frontend, nor Qt, SDL or a system's header.
#   shared     the shared layers (face, store, policy) include no frontend's folder and no Qt,
#              SDL or Win32 header; face and policy take the standard library only. The store's
#              files on disk need the system's calls (POSIX), and its registry is Win32's own:
#              <windows.h> is let in there, in RegistryStore alone.
#   frontends  a frontend includes no other frontend's folder. The Qt program is app, dialogs and
#              services together; win, web and libretro are one folder each.
#   wincmake   the Windows program's CMake compiles no file of the Qt program's folders (Qt and
#              SDL), nor of another frontend's.

cmake_minimum_required(VERSION 3.25)
set(src ${SOURCE_DIR}/src)
set(all_rules core shared frontends wincmake)
if(ONLY)
  set(rules ${ONLY})
else()
  set(rules ${all_rules})
endif()
set(failures "")

# includes(<out> <file>): every #include line's target, as written between its <> or "".
function(includes out file)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" target "${line}")
    list(APPEND found "${target}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# sources(<out> <folder>...): the C++ files under the folders of src.
function(sources out)
  set(globs "")
  foreach(folder IN LISTS ARGN)
    list(APPEND globs ${src}/${folder}/*.h ${src}/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE found ${globs})
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A standard header: <name> of lower-case letters and underscores (no .h, no folder, no Q).
set(standard_header "^<[a-z_]+>$")
set(qt_sdl_win32 "^<(Q[A-Za-z]*|Qt[A-Za-z]*/.*|SDL.*|windows\\.h|winuser\\.h|mmsystem\\.h|shellapi\\.h|commctrl\\.h)>$")
set(frontend_folders app dialogs services win web libretro)
set(qt_program app dialogs services)

if("core" IN_LIST rules)
  sources(files timing lcd game)
  foreach(f IN LISTS files)
    includes(targets ${f})
    foreach(t IN LISTS targets)
      if(t MATCHES "^\"(timing|lcd|game)/")
        continue()
      endif()
      if(t MATCHES "${standard_header}")
        continue()
      endif()
      list(APPEND failures "core: ${f} includes ${t}")
    endforeach()
  endforeach()
endif()

if("shared" IN_LIST rules)
  sources(files face store policy)
  foreach(f IN LISTS files)
    string(REGEX REPLACE "^${src}/([a-z]+)/.*" "\\1" layer "${f}")
    includes(targets ${f})
    foreach(t IN LISTS targets)
      string(REGEX REPLACE "^\"([a-z]+)/.*" "\\1" folder "${t}")
      if(folder IN_LIST frontend_folders)
        list(APPEND failures "shared: ${f} includes the frontend's ${t}")
      elseif(t MATCHES "${qt_sdl_win32}")
        if(NOT (t STREQUAL "<windows.h>" AND f MATCHES "/store/RegistryStore\\.(h|cpp)$"))
          list(APPEND failures "shared: ${f} includes the platform's ${t}")
        endif()
      elseif(layer STREQUAL "store")
        # The store above the core only, besides the system's own calls.
        if(t MATCHES "^\"(face|policy)/")
          list(APPEND failures "shared: ${f} (the store) includes ${t}, a layer above it")
        endif()
      elseif(NOT (t MATCHES "^\"(timing|lcd|game|face|store|policy)/" OR t MATCHES "${standard_header}"))
        list(APPEND failures "shared: ${f} includes ${t}, not the standard library")
      elseif(layer STREQUAL "face" AND t MATCHES "^\"policy/")
        list(APPEND failures "shared: ${f} (the face) includes ${t}, a layer above it")
      endif()
    endforeach()
  endforeach()
endif()

if("frontends" IN_LIST rules)
  foreach(frontend IN ITEMS qt win web libretro)
    if(frontend STREQUAL "qt")
      set(own ${qt_program})
    else()
      set(own ${frontend})
    endif()
    sources(files ${own})
    foreach(f IN LISTS files)
      includes(targets ${f})
      foreach(t IN LISTS targets)
        string(REGEX REPLACE "^\"([a-z]+)/.*" "\\1" folder "${t}")
        if(folder IN_LIST frontend_folders AND NOT folder IN_LIST own)
          list(APPEND failures "frontends: ${f} includes ${t}, another frontend's")
        endif()
      endforeach()
    endforeach()
  endforeach()
endif()

if("wincmake" IN_LIST rules)
  file(GLOB_RECURSE cmake_files ${src}/win/CMakeLists.txt ${src}/win/*.cmake)
  foreach(f IN LISTS cmake_files)
    file(STRINGS ${f} lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "#.*" "" code "${line}")
      if(code MATCHES "(^|[/ \t\"}])(app|dialogs|services|web|libretro)/[^ \t\")]*\\.(cpp|c|h)")
        list(APPEND failures "wincmake: ${f} compiles ${CMAKE_MATCH_0}")
      endif()
    endforeach()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "the layers are crossed:\n${text}")
endif()
message(STATUS "layers kept: ${rules}")
