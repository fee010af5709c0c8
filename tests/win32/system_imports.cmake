# A Windows program needs no library beyond the system's: every DLL it imports is one that
# every Windows has. -DOBJDUMP= -DPROGRAM=
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${PROGRAM}: the check would prove nothing")
endif()
# GDI+ (gdiplus.dll) and the shell's light API (shlwapi.dll) are in every Windows since XP: an
# object's drawing is decoded by them.
set(system advapi32.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll ole32.dll setupapi.dll
  shell32.dll shlwapi.dll user32.dll version.dll)
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system)
    message(FATAL_ERROR "${PROGRAM} needs ${dll}, which is not the system's")
  endif()
endforeach()
