# hk_module(NAME DIR DEPS...): every .cpp/.h in DIR (not below it) makes one static library.
# A folder with no sources yet gives an interface library, so the tree configures while it grows.
function(hk_module name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# hk_test(NAME DIR DEPS...): every .cpp in DIR makes one GoogleTest program, registered with CTest.
function(hk_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE hk_testsupport ${ARGN} GTest::gmock GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    HK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    HK_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    HK_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  # A DISABLED_ case is a look at a window run by hand under a display
  # (--gtest_also_run_disabled_tests), not a check: CTest does not list it.
  gtest_discover_tests(${name}
    TEST_FILTER "-*DISABLED_*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
