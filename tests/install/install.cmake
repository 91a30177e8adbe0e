# Install into a temporary prefix, play the installed copy, uninstall; then
# build the Debian package and play it as a player of a system-wide install.
if(KALMORA_MEDIA)
  find_program(KALMORA_DESKTOP_VALIDATE desktop-file-validate REQUIRED)
  find_program(KALMORA_APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME install_tests
           COMMAND ${KALMORA_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/install_test.py
                   --build ${PROJECT_BINARY_DIR} --send-close $<TARGET_FILE:kalmora_send_close>)
  # It rewrites the build's install manifest while it runs.
  set_tests_properties(install_tests PROPERTIES LABELS "e2e;install" RUN_SERIAL ON TIMEOUT 150)

  find_program(KALMORA_LINTIAN lintian REQUIRED)
  find_program(KALMORA_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
  add_test(NAME package_tests
           COMMAND ${KALMORA_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/package_test.py
                   --source ${PROJECT_SOURCE_DIR} --build ${PROJECT_BINARY_DIR}
                   --version ${PROJECT_VERSION} --send-close $<TARGET_FILE:kalmora_send_close>)
  # lintian alone takes most of a minute on a busy machine.
  set_tests_properties(package_tests PROPERTIES LABELS "e2e;install" TIMEOUT 400
                       SKIP_RETURN_CODE 77)
endif()
