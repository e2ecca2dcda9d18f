# Start-up: Jibeloom against a bare Qt dialog, timed by tools/bench/startup.
if(TARGET jibeloom_probe)
  add_executable(bench_bare_dialog ${CMAKE_CURRENT_LIST_DIR}/BareDialog.cpp)
  target_link_libraries(bench_bare_dialog PRIVATE jibeloom_probe jibeloom_voice)
  target_compile_options(bench_bare_dialog PRIVATE ${JIBELOOM_WARNINGS})
endif()

# A keystroke in the voice list's field, search and drop-down list included.
if(TARGET jibeloom_ui)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(bench_finder ${CMAKE_CURRENT_LIST_DIR}/bench_finder.cpp)
  target_link_libraries(bench_finder PRIVATE jibeloom_ui benchmark::benchmark)
  target_compile_options(bench_finder PRIVATE ${JIBELOOM_WARNINGS})
endif()

# The window played from at once, and the game folders that benchmarks run it
# on; timed by tools/bench/play and tools/bench/startup.
if(TARGET jibeloom_ui)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(bench_play_window ${CMAKE_CURRENT_LIST_DIR}/PlayWindow.cpp)
  target_link_libraries(bench_play_window PRIVATE jibeloom_ui Qt6::Test)
  target_compile_options(bench_play_window PRIVATE ${JIBELOOM_WARNINGS})
endif()
# tools/sample comes after this folder: its library is linked by name.
add_executable(bench_make_game ${CMAKE_CURRENT_LIST_DIR}/BenchGame.cpp)
target_link_libraries(bench_make_game PRIVATE jibeloom_sample)
target_compile_options(bench_make_game PRIVATE ${JIBELOOM_WARNINGS})
