# Tests of the Qt services of the platform layer: one program per service. They run offscreen
# (label "gui"); the end-to-end ones (*_e2e_test.cpp, label "e2e") start an Xvfb server of their
# own on a free display.
file(GLOB platform_qt_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
# The programs' main, compiled once for the offscreen ones and once for the end-to-end ones.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
foreach(kind gui e2e)
  add_library(platform_qt_test_main_${kind} OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/qt_test_main.cpp)
  target_link_libraries(platform_qt_test_main_${kind} PRIVATE numira_scripted_dialogs Qt6::Widgets
    GTest::gtest)
  target_include_directories(platform_qt_test_main_${kind} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endforeach()
target_compile_definitions(platform_qt_test_main_e2e PRIVATE NUMIRA_E2E=1)
foreach(source ${platform_qt_tests})
  get_filename_component(name ${source} NAME_WE)
  set(target platform_${name})
  if(name MATCHES "_e2e_test$")
    set(label e2e)
  else()
    set(label gui)
  endif()
  add_executable(${target} ${source} $<TARGET_OBJECTS:platform_qt_test_main_${label}>)
  target_link_libraries(${target} PRIVATE numira_platform numira_scripted_dialogs GTest::gtest GTest::gmock)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  # Qt's test library makes input as the window system does (a click that Qt may take as focus).
  target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Test)
  # The single-instance test plays another user's copy with a lock file and a local socket.
  if(name STREQUAL "instance_test")
    find_package(Qt6 REQUIRED COMPONENTS Network)
    target_link_libraries(${target} PRIVATE Qt6::Network)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    NUMIRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NUMIRA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(label STREQUAL "e2e")
    target_compile_definitions(${target} PRIVATE NUMIRA_E2E=1)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} TIMEOUT 120 ${NUMIRA_PINNED_FONTS})
endforeach()
