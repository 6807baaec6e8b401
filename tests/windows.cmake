# Windows builds: the suites run under 32-bit Wine through the cross-compiling emulator.
# A persistent wineserver is kept for the whole run (the fixture "wine"), so that each
# program starts quickly; it is shut down after the last test.

# The suites' expectations are written for the invariant locale; the Windows run pins it.
foreach(suite test_platform test_runtime test_frontend test_backend test_framework test_xtra)
  if(TARGET ${suite})
    target_sources(${suite} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/invariant_locale.cpp)
  endif()
endforeach()

# Real system services: COM automation, the message box, the user's locale.
# Without a display: a message box must return at once there. The locale cases know the
# settings of two locales: the machine's (C is en-US for Wine) and German, run apart.
qor_add_test_suite(test_win32 win32 qor_engine PROPERTIES TIMEOUT 120)
if(TARGET test_win32)
  set_target_properties(test_win32 PROPERTIES CROSSCOMPILING_EMULATOR
    "env;-u;DISPLAY;-u;WAYLAND_DISPLAY;${PROJECT_SOURCE_DIR}/scripts/wine-run.sh")
  add_test(NAME test_win32_locale_de COMMAND test_win32 --gtest_filter=SystemLocale*)
  set_tests_properties(test_win32_locale_de PROPERTIES ENVIRONMENT "QOR_WINE_LOCALE=de_DE.UTF-8")
endif()

# The deliverable exports exactly the five entry points and imports only system libraries.
if(TARGET qorScript)
  add_test(NAME qorScript_exports
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-exports.sh
                   ${CMAKE_OBJDUMP} $<TARGET_FILE:qorScript>
                   ${CMAKE_NM} $<TARGET_FILE:qor_framework>)
endif()

# The host simulator, a Windows program, loads the library and runs a script that drives a
# COM server from inside the Xtra.
if(TARGET xtrahost AND TARGET qorScript)
  add_test(NAME xtrahost_ole_dictionary
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/win32/expect_output.sh
                   ${CMAKE_CURRENT_SOURCE_DIR}/win32/dictionary.expected
                   $<TARGET_FILE:xtrahost> --library $<TARGET_FILE:qorScript>
                   call runPas ${CMAKE_CURRENT_SOURCE_DIR}/win32/dictionary.pas n)
  set_tests_properties(xtrahost_ole_dictionary PROPERTIES
    ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
endif()

add_test(NAME wine_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --start)
add_test(NAME wine_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

# Every other test needs the server. CTest reads this file before the folder's tests and
# those of the folders below it, so the fixture is attached as each test is added.
set(QOR_WINE_FIXTURE_FILE ${CMAKE_CURRENT_BINARY_DIR}/wine_fixture.cmake)
file(WRITE ${QOR_WINE_FIXTURE_FILE} [=[
function(add_test name)
  _add_test(${name} ${ARGN})
  if(NOT name MATCHES "^wine_(start|stop)$")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
]=])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${QOR_WINE_FIXTURE_FILE})

# Every suite starts GoogleTest's thread watcher early and gives it time to start: a program
# that ends while it is starting makes Wine fault.
foreach(suite test_platform test_api test_runtime test_frontend test_backend test_threads test_framework
              test_xtra test_win32)
  if(TARGET ${suite})
    target_sources(${suite} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/gtest_watcher_start.cpp)
  endif()
endforeach()
