kalmora_test(render_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sprite_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/counter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/font_test.cpp
  WINDOW)
target_compile_definitions(render_tests PRIVATE
  KALMORA_RENDER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

# Its own process: the display it names does not exist.
kalmora_test(display_failure_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_failure_test.cpp)

# Its own process: it replaces the entry points that draw and swap with
# counting forwarders.
kalmora_test(present_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/present_test.cpp WINDOW)
target_compile_definitions(present_tests PRIVATE
  KALMORA_RENDER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

kalmora_test(display_list_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_list_test.cpp)

# No window: pictures are read and decoded on the loading thread.
kalmora_test(picture_file_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_file_test.cpp)
target_compile_definitions(picture_file_tests PRIVATE
  KALMORA_RENDER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

kalmora_test(letterbox_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/letterbox_test.cpp)
kalmora_test(monitors_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/monitors_test.cpp)
kalmora_test(window_scale_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_scale_test.cpp)
kalmora_test(picture_header_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_header_test.cpp)
