# The search for the game through a home full of Wine prefixes.
add_executable(bench_game_install ${CMAKE_CURRENT_LIST_DIR}/bench_game_install.cpp)
target_link_libraries(bench_game_install PRIVATE jibeloom_app benchmark::benchmark)
target_compile_options(bench_game_install PRIVATE ${JIBELOOM_WARNINGS})
