# Install into a temporary prefix, play the installed copy, uninstall.
if(KALMORA_MEDIA)
  find_program(KALMORA_DESKTOP_VALIDATE desktop-file-validate REQUIRED)
  find_program(KALMORA_APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME install_tests
           COMMAND ${KALMORA_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/install_test.py
                   --build ${PROJECT_BINARY_DIR} --send-close $<TARGET_FILE:kalmora_send_close>)
  # It rewrites the build's install manifest while it runs.
  set_tests_properties(install_tests PROPERTIES LABELS "e2e;install" RUN_SERIAL ON TIMEOUT 150)
endif()
