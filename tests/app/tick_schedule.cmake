kalmora_test(tick_schedule_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tick_schedule_test.cpp)
