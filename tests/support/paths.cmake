kalmora_test(support_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/paths_test.cpp
             ${CMAKE_CURRENT_LIST_DIR}/late_library_test.cpp
             ${CMAKE_CURRENT_LIST_DIR}/log_test.cpp)
