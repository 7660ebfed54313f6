# tn_library(NAME tn_xml SOURCES ... DEPS ...): one static library per folder, with its
# public headers under <folder>/include. Every header of the folder is also compiled on its
# own (tn_check_headers), once all of the folder's libraries are known.
function(tn_library)
  cmake_parse_arguments(TN "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${TN_NAME} STATIC ${TN_SOURCES})
  target_include_directories(${TN_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${TN_NAME} PUBLIC ${TN_DEPS})
  target_compile_options(${TN_NAME} PRIVATE ${TN_WARNINGS})
  get_directory_property(libraries TN_FOLDER_LIBRARIES)
  if(NOT libraries)
    cmake_language(DEFER CALL tn_check_folder_headers)
  endif()
  set_property(DIRECTORY APPEND PROPERTY TN_FOLDER_LIBRARIES ${TN_NAME})
  set_property(GLOBAL APPEND PROPERTY TN_LIBRARIES ${TN_NAME})
endfunction()

# After all folders: each of our libraries that a library needs must have been built, or
# its folder was left out of TN_COMPONENTS.
function(tn_check_library_dependencies)
  get_property(libraries GLOBAL PROPERTY TN_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(deps ${library} LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^tn_" AND NOT TARGET ${dep})
        message(FATAL_ERROR "${library} needs ${dep}: add its folder to TN_COMPONENTS")
      endif()
    endforeach()
  endforeach()
endfunction()

# tn_check_headers(NAME <target> HEADERS ... DEPS ... [LIKE <target> ...]): one object
# library, part of the default build, in which each header is the first and only thing a
# source includes. A header that leans on what its includers brought in first fails the
# build. It sees the include paths and definitions of the LIKE targets, and what DEPS give.
function(tn_check_headers)
  cmake_parse_arguments(TN "" "NAME" "HEADERS;DEPS;LIKE" ${ARGN})
  set(sources)
  foreach(header IN LISTS TN_HEADERS)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER ${relative} stem)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${TN_NAME}/${stem}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${TN_NAME} OBJECT ${sources})
  foreach(like IN LISTS TN_LIKE)
    target_include_directories(${TN_NAME} PRIVATE $<TARGET_PROPERTY:${like},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${TN_NAME} PRIVATE $<TARGET_PROPERTY:${like},COMPILE_DEFINITIONS>)
  endforeach()
  target_link_libraries(${TN_NAME} PRIVATE ${TN_DEPS})
  target_compile_options(${TN_NAME} PRIVATE ${TN_WARNINGS})
  set_target_properties(${TN_NAME} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# The headers under a folder's include/, src/ and internal/, checked with everything its
# libraries see; runs at the end of the folder's CMakeLists.txt.
function(tn_check_folder_headers)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.h)
  get_directory_property(libraries TN_FOLDER_LIBRARIES)
  list(GET libraries 0 first)
  tn_check_headers(NAME ${first}_headers HEADERS ${headers} DEPS ${libraries} LIKE ${libraries})
endfunction()

# The same for the headers of a folder of tests, with what all its test programs see.
function(tn_check_test_headers)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  get_directory_property(tests TN_FOLDER_TESTS)
  get_directory_property(deps TN_FOLDER_TEST_DEPS)
  list(GET tests 0 first)
  tn_check_headers(NAME ${first}_headers HEADERS ${headers} DEPS ${deps} GTest::gtest LIKE ${tests})
endfunction()

# tn_test(NAME runtime_tests SOURCES ... DEPS ... [ENV k=v ...]): one GoogleTest program,
# registered with CTest as a single test so that a sanitizer report fails it. The headers
# of its folder are checked like a library's.
function(tn_test)
  cmake_parse_arguments(TN "" "NAME" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${TN_NAME} ${TN_SOURCES})
  target_link_libraries(${TN_NAME} PRIVATE ${TN_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${TN_NAME} PRIVATE ${TN_WARNINGS})
  get_directory_property(tests TN_FOLDER_TESTS)
  if(NOT tests)
    cmake_language(DEFER CALL tn_check_test_headers)
  endif()
  set_property(DIRECTORY APPEND PROPERTY TN_FOLDER_TESTS ${TN_NAME})
  set_property(DIRECTORY APPEND PROPERTY TN_FOLDER_TEST_DEPS ${TN_DEPS})
  add_test(NAME ${TN_NAME} COMMAND ${TN_NAME})
  set(env
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "QT_QPA_PLATFORM=offscreen"
      "TN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      "TN_BINARY_DIR=${CMAKE_BINARY_DIR}"
      # Qt makes the runtime folder when it is missing: in the build tree, not as /tmp/runtime-$USER.
      "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
      ${TN_ENV})
  set_tests_properties(${TN_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
