# Plays a script once in a fresh data folder and reads the ad-mediation stand-in's record of the run:
# one rewarded advert shown, for the placement named.
#   cmake -DTARNVALE=<program> -DSCRIPT=<script> -DPLACEMENT=<placement> -DWORK=<folder> -P AdvertPlacement.cmake
foreach(var TARNVALE SCRIPT PLACEMENT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "AdvertPlacement.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "${TARNVALE}" --headless --script "${SCRIPT}"
                        --data-dir "${WORK}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${code}\n${out}\n${err}")
endif()
file(READ "${WORK}/sdk/ad_mediation.jsonl" calls)
string(REGEX MATCHALL "\"call\":\"ShowAd\"[^\n]*" shown "${calls}")
list(LENGTH shown count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "one advert shown expected, ${count} found:\n${calls}")
endif()
foreach(part "\"kind\":\"rewarded\"" "\"placement\":\"${PLACEMENT}\"")
  string(FIND "${shown}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the advert lacks ${part}:\n${shown}")
  endif()
endforeach()
