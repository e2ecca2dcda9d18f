jibeloom_fuzz(fuzz_rez ${CMAKE_CURRENT_LIST_DIR}/fuzz_rez.cpp LIBS jibeloom_rez jibeloom_fixtures)
