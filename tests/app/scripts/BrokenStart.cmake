# Starts the program headless on a copy of the content with one file broken, and checks that it
# ends with the start-up's exit code and says why on its last log line.
#   cmake -DTARNVALE=<program> -DCONTENT=<content root> -DBROKEN=<file under it> -DWORK=<folder> -P BrokenStart.cmake
foreach(var TARNVALE CONTENT BROKEN WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BrokenStart.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data/sdk")
file(COPY "${CONTENT}/" DESTINATION "${WORK}/content")
file(WRITE "${WORK}/content/${BROKEN}" "{ \"broken")
file(WRITE "${WORK}/data/sdk/consent_state.json" "{\"consent_given\": true}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen "${TARNVALE}" --headless --frames 40
                        --content "${WORK}/content" --data-dir "${WORK}/data"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT code EQUAL 4)
  message(FATAL_ERROR "expected exit code 4, got ${code}\n${out}\n${err}")
endif()
# The log goes to the standard error.
string(STRIP "${out}${err}" out)
string(FIND "${out}" "\n" at REVERSE)
math(EXPR at "${at} + 1")
string(SUBSTRING "${out}" ${at} -1 last)
get_filename_component(name "${BROKEN}" NAME)
if(NOT last MATCHES "Start-up failed: .*${name}")
  message(FATAL_ERROR "the last line does not say why the start failed: ${last}")
endif()
