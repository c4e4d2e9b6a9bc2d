# Plays Level_1_Guidance in a fresh data folder with consent and reads the mobile analytics calls it
# left: the sawmill plot's "unlock", named by its config id with the slot's chain index, once.
#   cmake -DTARNVALE=<program> -DSCRIPT=<Level_1_Guidance> -DWORK=<folder> -P GuidanceAnalytics.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PlayWithConsent.cmake)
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
