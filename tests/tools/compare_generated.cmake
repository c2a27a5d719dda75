# Runs the generator into the build folder and fails unless its output equals the shipped
# table byte for byte. SHIPPED and FRESH may name several files, parted by '|', in the order
# the generator takes its output paths.
string(REPLACE "|" ";" shipped "${SHIPPED}")
string(REPLACE "|" ";" fresh "${FRESH}")
execute_process(COMMAND ${GENERATOR} ${fresh} RESULT_VARIABLE rc ERROR_VARIABLE summary)
message(STATUS "${summary}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${rc})")
endif()
foreach(file IN ZIP_LISTS fresh shipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${file_0} ${file_1}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${file_1} differs from a fresh run (${file_0}); regenerate it")
  endif()
endforeach()
