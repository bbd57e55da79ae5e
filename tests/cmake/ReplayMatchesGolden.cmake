# Runs the replay program once on stored scripts and compares its standard output with the
# stored traces, one after another, byte for byte (no line-ending translation on any system).
#   cmake -DREPLAY=... -DSCRIPTS=a|b|c -DTRACES=a|b|c -DOUT=... [-DEMULATOR=a|b|c] [-DARGS=a|b]
#         -P ReplayMatchesGolden.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
string(REPLACE "|" ";" traces "${TRACES}")
execute_process(COMMAND ${emulator} ${REPLAY} ${args} ${scripts} OUTPUT_FILE ${OUT}.trace RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${REPLAY} ended with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${traces} OUTPUT_FILE ${OUT}.expected RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the stored traces ${traces}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.trace ${OUT}.expected RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${OUT}.trace differs from the stored traces ${traces} one after another "
                      "(GoldenRun in core_tests names the first line that differs)")
endif()
