# In-process tests of the screens and the settings file.
kalmora_test(settings_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp)

add_library(kalmora_screen_driver STATIC ${CMAKE_CURRENT_LIST_DIR}/screen_driver.cpp)
target_include_directories(kalmora_screen_driver PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kalmora_screen_driver PUBLIC kalmora_test_support GTest::gtest
                      ${SDL_MIXER_LIBRARIES} ${SDL_IMAGE_LIBRARIES})

foreach(screen menu_screen game_screen options_screen credits_gameover hit_box paint main_loop
               frame_shown)
  kalmora_test(${screen}_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/${screen}_test.cpp WINDOW)
  target_link_libraries(${screen}_tests PRIVATE kalmora_screen_driver)
endforeach()

# The same frames on screens of other sizes, where the game goes fullscreen:
# wide, very wide, and smaller than the game's picture.
foreach(size 1920x1080 3840x2160 640x480)
  add_test(NAME frame_shown_tests_${size}
           COMMAND ${KALMORA_XVFB_RUNNER} $<TARGET_FILE:frame_shown_tests>)
  set_tests_properties(frame_shown_tests_${size} PROPERTIES
                       ENVIRONMENT "KALMORA_XVFB_SCREEN=${size}x24")
endforeach()
