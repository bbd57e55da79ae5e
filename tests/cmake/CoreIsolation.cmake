# The core, the shared face and the store stay standard C++: no file under their folders may
# include a Qt or SDL header.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/timing/* ${SOURCE_DIR}/src/lcd/* ${SOURCE_DIR}/src/game/*
     ${SOURCE_DIR}/src/face/* ${SOURCE_DIR}/src/store/*)
set(offenders "")
foreach(f ${sources})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|SDL[^>\"]*|Qt[^>\"]*)[>\"/]")
  if(hits)
    list(APPEND offenders "${f}: ${hits}")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "platform headers in the core, the face or the store:\n${offenders}")
endif()
