# Start-up: Jibeloom against a bare Qt dialog, timed by tools/bench/startup.
if(TARGET jibeloom_probe)
  add_executable(bench_bare_dialog ${CMAKE_CURRENT_LIST_DIR}/BareDialog.cpp)
  target_link_libraries(bench_bare_dialog PRIVATE jibeloom_probe)
  target_compile_options(bench_bare_dialog PRIVATE ${JIBELOOM_WARNINGS})
endif()
