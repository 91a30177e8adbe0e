# In-process tests of the screens and the settings file.
kalmora_test(settings_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp)

add_library(kalmora_screen_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/screen_driver.cpp)
target_include_directories(kalmora_screen_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kalmora_screen_driver PUBLIC kalmora_test_support GTest::gtest
                      ${SDL_MIXER_LIBRARIES} ${SDL_IMAGE_LIBRARIES})

foreach(screen menu_screen game_screen options_screen credits_gameover hit_box paint main_loop)
  kalmora_test(${screen}_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/${screen}_test.cpp WINDOW)
  target_link_libraries(${screen}_tests PRIVATE kalmora_screen_driver)
endforeach()
