# Plays Level_1_Guidance in a fresh data folder with consent and reads the mobile analytics calls it
# left: the sawmill plot's "unlock", named by its config id with the slot's chain index, once.
#   cmake -DTARNVALE=<program> -DSCRIPT=<Level_1_Guidance> -DWORK=<folder> -P GuidanceAnalytics.cmake
foreach(var TARNVALE SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "GuidanceAnalytics.cmake needs -D${var}=...")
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
file(READ "${WORK}/sdk/mobile_analytics.jsonl" calls)
string(REGEX MATCHALL "\"name\":\"unlock\"[^\n]*" unlocks "${calls}")
list(LENGTH unlocks count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "one \"unlock\" expected, ${count} found:\n${calls}")
endif()
foreach(part "\"amount\":\"Unlock\"" "\"level\":4," "\"name\":\"SawmillPlot\"")
  string(FIND "${unlocks}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the \"unlock\" call lacks ${part}:\n${unlocks}")
  endif()
endforeach()
