jibeloom_fuzz(fuzz_wine_registry ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_wine_registry.cpp LIBS jibeloom_app)
