# The module reader and the subtitle search.
add_executable(bench_pe ${CMAKE_CURRENT_LIST_DIR}/bench_pe.cpp)
target_link_libraries(bench_pe PRIVATE jibeloom_pe jibeloom_fixtures jibeloom_voice benchmark::benchmark)
target_compile_options(bench_pe PRIVATE ${JIBELOOM_WARNINGS})
