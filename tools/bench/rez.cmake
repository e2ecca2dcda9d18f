add_executable(bench_rez ${CMAKE_CURRENT_LIST_DIR}/bench_rez.cpp)
target_link_libraries(bench_rez PRIVATE jibeloom_rez jibeloom_voice jibeloom_fixtures benchmark::benchmark)
target_compile_options(bench_rez PRIVATE ${JIBELOOM_WARNINGS})
