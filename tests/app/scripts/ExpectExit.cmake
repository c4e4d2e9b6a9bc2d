# Runs the program with ARGS (separated by commas) in a fresh folder and checks its exit code and that its
# output holds TEXT.
#   cmake -DTARNVALE=<program> -DARGS=<a,b> -DCODE=<n> -DTEXT=<text> -DWORK=<folder> -P ExpectExit.cmake
string(REPLACE "," ";" ARGS "${ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen "${TARNVALE}" ${ARGS} --data-dir "${WORK}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT code EQUAL CODE)
  message(FATAL_ERROR "expected exit code ${CODE}, got ${code}\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "${TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the output does not hold \"${TEXT}\"\n${out}\n${err}")
endif()
