# qor_glob_sources(VAR dir...) collects the .cpp files of the given folders
# (non-recursive), leaving out the other system's platform files:
# files ending in _win32.cpp build only on Windows, _posix.cpp only elsewhere.
function(qor_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${files})
  endforeach()
  if(WIN32)
    list(FILTER result EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER result EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
