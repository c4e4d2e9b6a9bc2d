# Plays Level_1_Craft in a fresh data folder and reads the local notifications it scheduled: the
# channel, the two delay notifications an hour and a day ahead, and the sawmill plot's unlock
# reminder 30 s ahead of the script's clock; then a second start on the same folder must schedule
# no delay notification again.
#   cmake -DTARNVALE=<program> -DSCRIPT=<Level_1_Craft> -DAGAIN=<short script> -DWORK=<folder> -P Notifications.cmake
foreach(var TARNVALE SCRIPT AGAIN WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Notifications.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/sdk/consent_state.json" "{\"consent_given\": true}")
foreach(script "${SCRIPT}" "${AGAIN}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "${TARNVALE}" --headless --script "${script}"
                          --data-dir "${WORK}"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script} exited with ${code}\n${out}\n${err}")
  endif()
  if(script STREQUAL "${SCRIPT}")
    file(READ "${WORK}/sdk/notifications.jsonl" first)
  endif()
endforeach()
file(READ "${WORK}/sdk/notifications.jsonl" all)

function(expect text haystack what)
  string(FIND "${haystack}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "notifications.jsonl lacks ${what} (${text}):\n${haystack}")
  endif()
endfunction()
expect("\"id\":\"channels_tarnvale_post_id\"" "${first}" "the channel")
expect("\"importance\":4" "${first}" "the channel's importance")
# The script's clock starts at 2027-03-01T09:00:00Z.
expect("\"fire_time_utc\":\"2027-03-01T10:00:00Z\"" "${first}" "the delay notification an hour ahead")
expect("\"fire_time_utc\":\"2027-03-02T09:00:00Z\"" "${first}" "the delay notification a day ahead")
string(REGEX MATCH "\"fire_time_utc\":\"2027-03-01T09:00:[0-9][0-9]Z\",\"id\":[0-9]+,\"large_icon\":\"ic_large\",\"show_in_foreground\":false,\"small_icon\":\"ic_small\",\"text\":\"The sawmill is ready[^\n]*" reminder "${first}")
if(NOT reminder)
  message(FATAL_ERROR "notifications.jsonl lacks the sawmill plot's unlock reminder:\n${first}")
endif()

string(REGEX MATCHALL "Comeback|The camp is waiting|Tarnvale misses you" delays "${all}")
list(LENGTH delays count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "a second start scheduled the delay notifications again (${count} found):\n${all}")
endif()
string(REGEX MATCHALL "RegisterChannel" channels "${all}")
list(LENGTH channels count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "each start registers the channel once (${count} found)")
endif()
