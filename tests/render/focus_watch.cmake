kalmora_test(focus_watch_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/focus_watch_test.cpp)
