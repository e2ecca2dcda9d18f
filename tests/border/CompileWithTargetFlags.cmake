# Compiles one-line files, each including one header, with the compile
# command that the build uses for SOURCE, and checks each outcome.
#
#   cmake -DCOMMANDS=compile_commands.json -DSOURCE=<a source of the target>
#         -DWORK=<scratch folder> "-DCASES=<header>=ok|<header>=fail|..." -P CompileWithTargetFlags.cmake
#
# A "fail" case passes only when the compiler rejects that very include: the
# guard's #error, or the header not found. Anything else fails the test.
cmake_minimum_required(VERSION 3.25)

file(READ "${COMMANDS}" json)
file(REAL_PATH "${SOURCE}" source)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  file(REAL_PATH "${file}" file BASE_DIRECTORY /)
  if(file STREQUAL source)
    string(JSON command GET "${json}" ${i} command)
    string(JSON directory GET "${json}" ${i} directory)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "No compile command for ${SOURCE} in ${COMMANDS}")
endif()

# The command without its source, object and dependency file.
separate_arguments(args UNIX_COMMAND "${command}")
set(flags "")
set(skip OFF)
foreach(arg IN LISTS args)
  if(skip)
    set(skip OFF)
  elseif(arg MATCHES "^-(o|c|MT|MF|MQ)$")
    set(skip ON)
  elseif(NOT arg MATCHES "^-(MD|MMD)$")
    list(APPEND flags "${arg}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" cases "${CASES}")
set(failures "")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^(.+)=(ok|fail)$" matched "${case}")
  if(NOT matched)
    message(FATAL_ERROR "Bad case '${case}'")
  endif()
  set(header "${CMAKE_MATCH_1}")
  set(expect "${CMAKE_MATCH_2}")
  string(MAKE_C_IDENTIFIER "${header}" name)
  set(probe "${WORK}/includes_${name}.cpp")
  file(WRITE "${probe}" "#include <${header}>\n")
  execute_process(
    COMMAND ${flags} -c "${probe}" -o "${WORK}/includes_${name}.o"
    WORKING_DIRECTORY "${directory}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  string(REGEX REPLACE "\n.*" "" first_line "${out}")
  if(expect STREQUAL "ok")
    if(NOT rc EQUAL 0)
      list(APPEND failures "<${header}> should compile, but: ${out}")
    else()
      message(STATUS "<${header}>: compiles")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "<${header}> compiled, but this target must not reach it")
  elseif(out MATCHES "is the window's toolkit: it belongs in ui/")
    message(STATUS "<${header}>: refused by the guard")
  elseif(out MATCHES "Q[A-Za-z/]*(\\.h)?: No such file or directory|Q[A-Za-z/]*(\\.h)?. file not found")
    message(STATUS "<${header}>: not on the include path")
  else()
    list(APPEND failures "<${header}> failed for another reason: ${out}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
