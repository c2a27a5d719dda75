# cmake -DDIR=resources -DVERSION=x.y -P check_no_version_in_pictures.cmake: fails if a picture
# writes the version by hand; windows draw it from version.h, so it cannot go stale.
file(GLOB_RECURSE pictures "${DIR}/*.svg")
foreach(picture IN LISTS pictures)
  file(READ "${picture}" content)
  string(FIND "${content}" "版本 ${VERSION}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${picture} writes the version ${VERSION}; draw it from version.h")
  endif()
endforeach()
