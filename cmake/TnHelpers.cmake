# tn_library(NAME tn_xml SOURCES ... DEPS ...): one static library per folder, with its
# public headers under <folder>/include.
function(tn_library)
  cmake_parse_arguments(TN "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${TN_NAME} STATIC ${TN_SOURCES})
  target_include_directories(${TN_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${TN_NAME} PUBLIC ${TN_DEPS})
  target_compile_options(${TN_NAME} PRIVATE ${TN_WARNINGS})
endfunction()

# tn_test(NAME runtime_tests SOURCES ... DEPS ... [ENV k=v ...]): one GoogleTest program,
# registered with CTest as a single test so that a sanitizer report fails it.
function(tn_test)
  cmake_parse_arguments(TN "" "NAME" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${TN_NAME} ${TN_SOURCES})
  target_link_libraries(${TN_NAME} PRIVATE ${TN_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${TN_NAME} PRIVATE ${TN_WARNINGS})
  add_test(NAME ${TN_NAME} COMMAND ${TN_NAME})
  set(env
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "QT_QPA_PLATFORM=offscreen"
      "TN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      "TN_BINARY_DIR=${CMAKE_BINARY_DIR}"
      ${TN_ENV})
  set_tests_properties(${TN_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
