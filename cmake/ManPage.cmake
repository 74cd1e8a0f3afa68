# cmake -DBINARY=<wildscope> -DOUT=<file> -DVERSION=<x.y.z> -P ManPage.cmake
#
# Writes the manual page from the game's own --help text, so the two never disagree:
# the usage line becomes the synopsis, each "  --option ARG   text" line (with its indented
# continuation lines) one entry of OPTIONS.
execute_process(COMMAND ${BINARY} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BINARY} --help failed (${rc})")
endif()

# roff treats a leading dot or quote as a request and a backslash as an escape.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(synopsis "")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: (.*)$")
    roff_escape("${CMAKE_MATCH_1}" synopsis)
  elseif(line MATCHES "^  (-[^ ].*[^ ])   +([^ ].*)$")
    roff_escape("${CMAKE_MATCH_1}" name)
    roff_escape("${CMAKE_MATCH_2}" text)
    string(APPEND options ".TP\n.B ${name}\n${text}\n")
  elseif(line MATCHES "^  (-[^ ].*[^ ])$")
    roff_escape("${CMAKE_MATCH_1}" name)
    string(APPEND options ".TP\n.B ${name}\n")
  elseif(line MATCHES "^ +([^ ].*)$")
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND options "${text}\n")
  endif()
endforeach()

file(WRITE ${OUT} ".TH WILDSCOPE 6 \"\" \"wildscope ${VERSION}\" \"Games\"
.SH NAME
wildscope \\- first-person hunting game
.SH SYNOPSIS
${synopsis}
.SH DESCRIPTION
Hunt birds and animals in a grass forest, a desert and a snow forest with a scoped rifle.
Started without options, the game opens a window and goes straight to a bird hunt.
.SH OPTIONS
${options}.SH FILES
.TP
.I $XDG_DATA_HOME/wildscope
Saves (save.db) and screenshots (default ~/.local/share/wildscope).
.TP
.I $XDG_CONFIG_HOME/wildscope/settings.json
Window, sound and control settings (default ~/.config/wildscope).
.TP
.I $XDG_CACHE_HOME/wildscope
Navigation meshes built while playing (default ~/.cache/wildscope).
.SH EXIT STATUS
0 on success; 1 when a script step fails or the game data cannot be found; 2 for a bad
option or a malformed script.
")
