kalmora_test(sound_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp WINDOW)
target_link_libraries(sound_tests PRIVATE ${SDL_MIXER_LIBRARIES})
target_compile_definitions(sound_tests PRIVATE
  KALMORA_SOUND_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

kalmora_test(ogg_bytes_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ogg_bytes_test.cpp)
