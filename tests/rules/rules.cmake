kalmora_test(rules_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_tables_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_test.cpp)
