# The command line's yardstick, timed by tools/bench/command-line.
find_package(Qt6 REQUIRED COMPONENTS Core)
add_executable(bench_core_hello ${CMAKE_CURRENT_LIST_DIR}/CoreHello.cpp)
target_link_libraries(bench_core_hello PRIVATE Qt6::Core)
target_compile_options(bench_core_hello PRIVATE ${JIBELOOM_WARNINGS})
