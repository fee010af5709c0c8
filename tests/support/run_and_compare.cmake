# Runs COMMAND and fails unless OUTPUT then equals EXPECTED byte for byte. The command writes
# OUTPUT itself when OUTPUT_IS_ARGUMENT is set (it gets the path as its last argument);
# otherwise its stdout goes there.
if(OUTPUT_IS_ARGUMENT)
  execute_process(COMMAND ${COMMAND} ${OUTPUT} RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${COMMAND} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
endif()
