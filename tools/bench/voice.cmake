# The sound player: Load to playing against a bare GStreamer pipeline, and the
# voice line table.
if(NOT JIBELOOM_SOUND OR WIN32)
  return()
endif()
pkg_check_modules(VOICE_BENCH_GST REQUIRED IMPORTED_TARGET gstreamer-1.0)
add_executable(bench_voice ${CMAKE_CURRENT_LIST_DIR}/bench_voice.cpp)
target_link_libraries(bench_voice PRIVATE jibeloom_voice jibeloom_fixtures benchmark::benchmark PkgConfig::VOICE_BENCH_GST)
target_compile_options(bench_voice PRIVATE ${JIBELOOM_WARNINGS})

# Searching the voice list per keystroke.
add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp)
target_link_libraries(bench_search PRIVATE jibeloom_voice benchmark::benchmark)
target_compile_options(bench_search PRIVATE ${JIBELOOM_WARNINGS})
