# cmake -DFILE=path -DEXPECTED=text -P check_contains.cmake: fails unless FILE holds the text.
# For pictures that state the project version and cannot be generated into the resources.
file(READ "${FILE}" content)
string(FIND "${content}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FILE} does not say \"${EXPECTED}\"")
endif()
