# Its own process: it installs the game's signal handlers.
kalmora_test(stop_request_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/stop_request_test.cpp)
