kalmora_test(assets_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp WINDOW)
target_link_libraries(assets_tests PRIVATE ${SDL_MIXER_LIBRARIES})
target_compile_definitions(assets_tests PRIVATE
  KALMORA_RENDER_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/render/fixtures"
  KALMORA_SOUND_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/sound/fixtures")
