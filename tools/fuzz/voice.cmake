# A voice's header and its mending: arbitrary bytes as a WAV file, read as
# both players read it and mended as the players' copies are.
jibeloom_fuzz(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/fuzz_wav.cpp LIBS jibeloom_voice jibeloom_fixtures)
