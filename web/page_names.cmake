# The names the site's modules and its scripts share (web/page_names.txt), made into the
# modules' header (generated/platform/web/page_names.h in the build folder, on the include path
# of every module of the site) and the scripts' page_names.js (Skyframe.names) beside
# skyframe.js, which scripts/build-web puts into the site; the desktop build makes them too, for
# the names test. A file is written only when its text changes.
set(page_names_table ${CMAKE_SOURCE_DIR}/web/page_names.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_names_table})
set(page_names_header "// Made by the build from web/page_names.txt: the names the site's modules share with its
// scripts (page_names.js).
#pragma once

namespace page_names {
")
set(page_names_script "// Made by the build from web/page_names.txt: the names the site's scripts share with its
// modules (platform/web/page_names.h). The first script of every page and worker of the site:
// it makes the site's one global, Skyframe, of which the other scripts fill in their parts.
\"use strict\";
self.Skyframe = {};
Skyframe.names = Object.freeze({
")

# The value of the constant `name` of a C++ header of the tree, for a line "NAME from HEADER":
# a string, or whole numbers and the header's constants above it in integer arithmetic
# (TICKS_PER_SECOND = 1000 / TICK_MS).
function(page_names_header_value header name out)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/${header})
  file(STRINGS ${CMAKE_SOURCE_DIR}/${header} definitions REGEX "^constexpr ")
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "^constexpr char ([A-Z][A-Z0-9_]*)\\[\\] = \"([^\"]*)\";")
      set(found ${CMAKE_MATCH_1})
      set(value_${found} ${CMAKE_MATCH_2})
    elseif(definition MATCHES "^constexpr [a-z0-9_]+ ([A-Z][A-Z0-9_]*) = ([-+*/()A-Z0-9_ ]+);")
      set(found ${CMAKE_MATCH_1})
      set(terms)
      string(REPLACE " " ";" words "${CMAKE_MATCH_2}")
      foreach(word IN LISTS words)
        if(DEFINED value_${word})
          set(word ${value_${word}})
        endif()
        list(APPEND terms "${word}")
      endforeach()
      list(JOIN terms " " sum)
      math(EXPR value_${found} "${sum}")
    else()
      continue()
    endif()
    if(found STREQUAL name)
      set(${out} "${value_${found}}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web/page_names.txt: ${header} defines no constant ${name} the build reads")
endfunction()

file(STRINGS ${page_names_table} page_names_lines)
foreach(line IN LISTS page_names_lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  # A fact of the game the C++ has in a header: the scripts take it from there; the modules
  # include that header.
  if(line MATCHES "^([A-Z][A-Z0-9_]*) from ([a-z0-9_/]+\\.h)$")
    set(name ${CMAKE_MATCH_1})
    page_names_header_value(${CMAKE_MATCH_2} ${name} value)
    if(value MATCHES "^-?[0-9]+$")
      string(APPEND page_names_script "  ${name}: ${value},\n")
    else()
      string(APPEND page_names_script "  ${name}: \"${value}\",\n")
    endif()
    continue()
  endif()
  # Plain names and values only: either side writes them between quotes as they stand.
  if(NOT line MATCHES "^([A-Z][A-Z0-9_]*) ([-A-Za-z0-9._]+)$")
    message(FATAL_ERROR "web/page_names.txt: \"${line}\" is not a NAME and a plain value")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(value ${CMAKE_MATCH_2})
  if(value MATCHES "^[0-9]+$")
    string(APPEND page_names_header "constexpr int ${name} = ${value};\n")
    string(APPEND page_names_script "  ${name}: ${value},\n")
  else()
    string(APPEND page_names_header "constexpr char ${name}[] = \"${value}\";\n")
    string(APPEND page_names_script "  ${name}: \"${value}\",\n")
  endif()
endforeach()
string(APPEND page_names_header "} // namespace page_names\n")
string(APPEND page_names_script "});\n")

set(page_names_include ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${page_names_include}/platform/web/page_names.h CONTENT "${page_names_header}" @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/page_names.js CONTENT "${page_names_script}" @ONLY)
include_directories(${page_names_include})
