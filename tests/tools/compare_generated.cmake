# Runs the generator into the build folder and fails unless its output equals the shipped
# table byte for byte.
execute_process(COMMAND ${GENERATOR} ${FRESH} RESULT_VARIABLE rc ERROR_VARIABLE summary)
message(STATUS "${summary}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen_solar_terms failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${SHIPPED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} differs from a fresh run (${FRESH}); regenerate it")
endif()
