if(KALMORA_MEDIA)
  add_test(NAME media_tests
           COMMAND ${KALMORA_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/test_media.py
                   ${PROJECT_BINARY_DIR}/media ${PROJECT_SOURCE_DIR}/tools/generate_media.py)
endif()
