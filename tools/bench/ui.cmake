# Start-up: Jibeloom against a bare Qt dialog, timed by tools/bench/startup.
if(TARGET jibeloom_probe)
  add_executable(bench_bare_dialog ${CMAKE_CURRENT_LIST_DIR}/BareDialog.cpp)
  target_link_libraries(bench_bare_dialog PRIVATE jibeloom_probe)
  target_compile_options(bench_bare_dialog PRIVATE ${JIBELOOM_WARNINGS})
endif()

# A keystroke in the voice list's field, search and drop-down list included.
if(TARGET jibeloom_ui)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(bench_finder ${CMAKE_CURRENT_LIST_DIR}/bench_finder.cpp)
  target_link_libraries(bench_finder PRIVATE jibeloom_ui benchmark::benchmark)
  target_compile_options(bench_finder PRIVATE ${JIBELOOM_WARNINGS})
endif()
