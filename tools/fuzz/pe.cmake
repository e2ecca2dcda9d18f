# The module reader: arbitrary bytes as a module, in memory and in a file.
# The modules built from the test .rc join the seeds.
set(_seed_modules ${CMAKE_CURRENT_BINARY_DIR}/pe-seeds)
file(MAKE_DIRECTORY ${_seed_modules})
jibeloom_windows_module(${_seed_modules}/strings32.dll ${PROJECT_SOURCE_DIR}/tests/pe/strings.rc i686)
jibeloom_windows_module(${_seed_modules}/strings64.dll ${PROJECT_SOURCE_DIR}/tests/pe/strings.rc x86_64)
jibeloom_fuzz(fuzz_pe ${CMAKE_CURRENT_LIST_DIR}/fuzz_pe.cpp
  ${_seed_modules}/strings32.dll ${_seed_modules}/strings64.dll
  LIBS jibeloom_pe jibeloom_fixtures)
target_compile_definitions(fuzz_pe PRIVATE JIBELOOM_PE_SEEDS="${_seed_modules}")
