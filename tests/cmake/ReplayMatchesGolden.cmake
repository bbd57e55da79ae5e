# Runs the replay program on a stored script and compares its standard output with the stored
# trace byte for byte (no line-ending translation on any system).
#   cmake -DREPLAY=... -DSCRIPT=... -DTRACE=... -DOUT=... [-DEMULATOR=a|b|c] -P ReplayMatchesGolden.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${REPLAY} ${SCRIPT} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${REPLAY} ${SCRIPT} ended with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${TRACE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${OUT} differs from ${TRACE}")
endif()
