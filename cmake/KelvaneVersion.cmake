# The program's version (project(VERSION) in the top CMakeLists.txt) in the
# forms Windows wants: four numbers, missing ones 0, as "1.0.0.0" for the
# manifest's assembly identity and as "1,0,0,0" for VERSIONINFO.
set(KELVANE_VERSION ${PROJECT_VERSION})
set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
set(numbers "")
foreach(part IN LISTS parts)
  if(part STREQUAL "")
    set(part 0)
  endif()
  list(APPEND numbers ${part})
endforeach()
list(LENGTH numbers count)
while(count LESS 4)
  list(APPEND numbers 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN numbers "." KELVANE_VERSION_QUAD)
list(JOIN numbers "," KELVANE_VERSION_COMMAS)
