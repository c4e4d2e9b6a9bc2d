# Plays a script once in a fresh data folder and reads what one SDK stand-in recorded of the run:
# exactly one call whose line holds CALL, holding every member of PARTS. Members are KEY=VALUE, a
# whole-number value matched as a JSON number, any other as a JSON text.
#   cmake -DTARNVALE=<program> -DSCRIPT=<script> -DWORK=<folder> -DLOG=<stand-in log name>
#         -DCALL=<KEY=VALUE> "-DPARTS=<KEY=VALUE;...>" [-DCONSENT=ON] -P SdkRecord.cmake
# CONSENT ON starts the run with the player's consent given (the analytics record only then).
foreach(var TARNVALE SCRIPT WORK LOG CALL PARTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "SdkRecord.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(CONSENT)
  file(WRITE "${WORK}/sdk/consent_state.json" "{\"consent_given\": true}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "${TARNVALE}" --headless --script "${SCRIPT}"
                        --data-dir "${WORK}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${code}\n${out}\n${err}")
endif()
# KEY=VALUE as the JSON member it stands for, as a regular expression.
function(member pair out)
  string(FIND "${pair}" "=" at)
  string(SUBSTRING "${pair}" 0 ${at} key)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${pair}" ${from} -1 value)
  if(value MATCHES "^[0-9]+$")
    set(${out} "\"${key}\":${value}[,}]" PARENT_SCOPE)
  else()
    set(${out} "\"${key}\":\"${value}\"" PARENT_SCOPE)
  endif()
endfunction()
file(READ "${WORK}/sdk/${LOG}.jsonl" calls)
member("${CALL}" call)
string(REGEX MATCHALL "[^\n]*${call}[^\n]*" found "${calls}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "one ${CALL} call expected, ${count} found:\n${calls}")
endif()
foreach(part IN LISTS PARTS)
  member("${part}" pattern)
  if(NOT found MATCHES "${pattern}")
    message(FATAL_ERROR "the ${CALL} call lacks ${part}:\n${found}")
  endif()
endforeach()
