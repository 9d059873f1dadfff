# maze_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [FIXTURES <dir>])
# One GoogleTest executable, its cases registered with CTest one by one.
# FIXTURES: a folder whose path the tests read from the MAZE_FIXTURES environment variable.
function(maze_test name)
    cmake_parse_arguments(T "" "FIXTURES" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    set(env "")
    if(T_FIXTURES)
        set(env "MAZE_FIXTURES=${T_FIXTURES}")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}"
        DISCOVERY_TIMEOUT 60)
endfunction()

# maze_add_subdirs(<dirs...>): adds each folder; a folder that is missing fails the configure.
function(maze_add_subdirs)
    foreach(d ${ARGN})
        add_subdirectory(${d})
    endforeach()
endfunction()
