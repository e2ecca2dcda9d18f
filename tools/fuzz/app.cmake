jibeloom_fuzz(fuzz_wine_registry ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_wine_registry.cpp LIBS jibeloom_app)
# The stored window place and the command line, one target for both. The fuzz
# build has no window, so neither the command line's library nor the messages'
# one (front/) is built there: the parser and the messages it uses are
# compiled in.
if(JIBELOOM_QT AND TARGET jibeloom_session)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  jibeloom_fuzz(fuzz_place_and_args ${CMAKE_CURRENT_LIST_DIR}/fuzz_place_and_args.cpp
    ${PROJECT_SOURCE_DIR}/cli/CommandLine.cpp ${PROJECT_SOURCE_DIR}/front/MessageText.cpp
    ${PROJECT_SOURCE_DIR}/front/SizeText.cpp
    LIBS jibeloom_app jibeloom_session jibeloom_voice jibeloom_config Qt6::Core)
  target_include_directories(fuzz_place_and_args PRIVATE ${PROJECT_SOURCE_DIR}
    ${CMAKE_CURRENT_LIST_DIR})
endif()
