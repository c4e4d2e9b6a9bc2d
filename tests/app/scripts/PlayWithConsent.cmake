# Included by the tests that read what a script's run left with the SDK stand-ins: plays SCRIPT once,
# headless, in the fresh data folder WORK with consent given, and fails unless it exits 0.
#   include(PlayWithConsent.cmake) after -DTARNVALE=<program> -DSCRIPT=<script> -DWORK=<folder>
get_filename_component(caller "${CMAKE_PARENT_LIST_FILE}" NAME)
foreach(var TARNVALE SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${caller} needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/sdk/consent_state.json" "{\"consent_given\": true}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "${TARNVALE}" --headless --script "${SCRIPT}"
                        --data-dir "${WORK}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${code}\n${out}\n${err}")
endif()
