cmake_minimum_required(VERSION 3.25)
# Fails when a program holds or imports anything of the window's toolkit:
# Qt Gui or Qt Widgets code (linked in, or taken from their libraries), and
# on Windows the system DLLs that only they import.
#   cmake -DNM=<nm> -DBINARY=<program> [-DOBJDUMP=<objdump>] -P HoldsNoWindowToolkit.cmake
foreach(var NM BINARY)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -C ${BINARY}
  OUTPUT_VARIABLE _nm RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${BINARY}: ${_err}")
endif()
if(NOT _nm MATCHES "QCoreApplication::")
  message(FATAL_ERROR "no Qt Core symbols found in ${BINARY}: stripped?")
endif()
string(REGEX MATCHALL "[^\n]*(QGuiApplication::|QApplication::|QWidget::|QWindow::)[^\n]*" _found
  "${_nm}")

if(OBJDUMP)
  execute_process(COMMAND ${OBJDUMP} -p ${BINARY}
    OUTPUT_VARIABLE _imports RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${BINARY}: ${_err}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]*" _dlls "${_imports}")
  foreach(_dll IN LISTS _dlls)
    string(TOLOWER "${_dll}" _dll)
    if(_dll MATCHES "(gdi32|dwmapi|uxtheme|imm32|d3d9|d3d11|dxgi|dwrite|comdlg32|opengl32)\\.dll")
      list(APPEND _found "${_dll}")
    endif()
  endforeach()
endif()

if(_found)
  list(LENGTH _found _count)
  list(SUBLIST _found 0 10 _shown)
  string(REPLACE ";" "\n  " _shown "${_shown}")
  message(FATAL_ERROR "${BINARY} holds ${_count} things of the window's toolkit, among them:\n  ${_shown}")
endif()
message(STATUS "${BINARY}: nothing of the window's toolkit")
