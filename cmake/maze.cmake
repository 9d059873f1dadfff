# maze_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [FIXTURES <dir>])
# One GoogleTest executable, its cases registered with CTest one by one.
# FIXTURES: a folder whose path the tests read from the MAZE_FIXTURES environment variable.
# The label threads marks what the ThreadSanitizer build runs: the executable joins the target
# threads_tests, which builds just those (maze_thread_tests adds the programs other tests start).
function(maze_test name)
    cmake_parse_arguments(T "" "FIXTURES" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    # The discovered cases take one label through gtest_discover_tests (a list loses its
    # separators there); threads is added after them, by a script CTest reads once they are known.
    list(POP_FRONT T_LABELS label)
    set(others ${T_LABELS})
    list(REMOVE_ITEM others threads)
    if(others)
        message(FATAL_ERROR "maze_test(${name}): one label, and threads beside it, not ${others}")
    endif()
    set(add_label "")
    if("threads" IN_LIST T_LABELS)
        add_dependencies(threads_tests ${name})
        set(add_label ${CMAKE_CURRENT_BINARY_DIR}/${name}_threads_label.cmake)
        file(WRITE ${add_label} "if(${name}_TESTS)\n"
             "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${label};threads\")\n"
             "endif()\n")
    endif()
    set(env "")
    if(T_FIXTURES)
        set(env "MAZE_FIXTURES=${T_FIXTURES}")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS ${label} ENVIRONMENT "${env}"
        DISCOVERY_TIMEOUT 60)
    if(add_label)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${add_label})
    endif()
endfunction()

# maze_thread_tests(TESTS <tests...> PROGRAMS <targets...>): the tests (made by add_test in this
# folder) get the label threads, and threads_tests builds the programs they start.
function(maze_thread_tests)
    cmake_parse_arguments(T "" "" "TESTS;PROGRAMS" ${ARGN})
    set_property(TEST ${T_TESTS} APPEND PROPERTY LABELS threads)
    if(T_PROGRAMS)
        add_dependencies(threads_tests ${T_PROGRAMS})
    endif()
endfunction()

# maze_add_subdirs(<dirs...>): adds each folder; a folder that is missing fails the configure.
function(maze_add_subdirs)
    foreach(d ${ARGN})
        add_subdirectory(${d})
    endforeach()
endfunction()

# ---------------------------------------------------------------------------------------------
# The installed library, Maze2D: the static libraries of the layers named to
# maze_install_library, their public headers under <prefix>/include/maze2d (kept in their layer
# folders, so "gfx/d3d_device.h" still names a header), a CMake package whose targets are Maze2D::<name>,
# and the pkg-config module maze2d.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/public_headers.cmake)
set(MAZE2D_VERSION 0.1.0)
set(MAZE2D_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/maze2d)
set(MAZE2D_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Maze2D)
# The pkg-config modules of the outside libraries the layers link (SDL2, Xlib, Wayland's client
# library, libjpeg, libspng, FreeType).
set(MAZE2D_PC_REQUIRES "sdl2 x11 wayland-client libjpeg spng freetype2")

# maze_collect_libraries(<dir> <out>): the library targets made in dir and its subfolders.
function(maze_collect_libraries dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    set(found "")
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
            list(APPEND found ${t})
        endif()
    endforeach()
    foreach(s ${subdirs})
        maze_collect_libraries(${s} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# maze_link_order(<out> <targets...>): the static libraries among targets, each before the
# libraries it links, as a linker reading them once from left to right needs them.
function(maze_link_order out)
    set(all ${ARGN})
    set(done "")
    set(order "")
    # Depth first: a library joins the order after everything it links.
    macro(maze_visit t)
        if(NOT "${t}" IN_LIST done)
            list(APPEND done ${t})
            get_target_property(deps_${t} ${t} INTERFACE_LINK_LIBRARIES)
            if(deps_${t})
                foreach(d ${deps_${t}})
                    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
                    if("${d}" IN_LIST all)
                        maze_visit(${d})
                    endif()
                endforeach()
            endif()
            get_target_property(type_${t} ${t} TYPE)
            if(type_${t} STREQUAL "STATIC_LIBRARY")
                list(PREPEND order ${t})
            endif()
        endif()
    endmacro()
    foreach(t ${all})
        maze_visit(${t})
    endforeach()
    set(${out} ${order} PARENT_SCOPE)
endfunction()

# maze_install_library(<layer folders...>): installs every library target of the folders, with
# the public headers (cmake/public_headers.cmake), as Maze2D. In the build tree each target also
# gets the alias Maze2D::<name>, so a program written against the installed package builds here
# unchanged.
function(maze_install_library)
    set(libs "")
    foreach(dir ${ARGN})
        maze_collect_libraries(${PROJECT_SOURCE_DIR}/${dir} found)
        list(APPEND libs ${found})
    endforeach()
    maze_install_public_headers()
    # The lists the install test checks the installed tree against.
    string(REPLACE ";" "\n" public "${MAZE2D_PUBLIC_HEADERS}")
    file(WRITE ${PROJECT_BINARY_DIR}/maze2d/public_headers.txt "${public}\n")
    string(REPLACE ";" "\n" installed "${MAZE2D_INSTALLED_HEADERS}")
    file(WRITE ${PROJECT_BINARY_DIR}/maze2d/installed_headers.txt "${installed}\n")

    foreach(t ${libs})
        add_library(Maze2D::${t} ALIAS ${t})
        get_target_property(type ${t} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            # No clash with the system's own libutil and friends once installed.
            set_target_properties(${t} PROPERTIES OUTPUT_NAME maze2d_${t})
        endif()
        target_include_directories(${t} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                  $<INSTALL_INTERFACE:${MAZE2D_INCLUDE_DIR}>)
        target_compile_features(${t} INTERFACE cxx_std_20)
    endforeach()
    add_custom_target(maze2d_libraries)
    add_dependencies(maze2d_libraries ${libs})

    install(TARGETS ${libs} EXPORT Maze2DTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/maze2d-objects)
    install(EXPORT Maze2DTargets NAMESPACE Maze2D:: DESTINATION ${MAZE2D_CMAKE_DIR})

    set(config_dir ${PROJECT_BINARY_DIR}/maze2d)
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Maze2DConfig.cmake.in
                                  ${config_dir}/Maze2DConfig.cmake
                                  INSTALL_DESTINATION ${MAZE2D_CMAKE_DIR})
    write_basic_package_version_file(${config_dir}/Maze2DConfigVersion.cmake
                                     VERSION ${MAZE2D_VERSION} COMPATIBILITY SameMinorVersion)
    install(FILES ${config_dir}/Maze2DConfig.cmake ${config_dir}/Maze2DConfigVersion.cmake
            DESTINATION ${MAZE2D_CMAKE_DIR})

    maze_link_order(ordered ${libs})
    set(MAZE2D_PC_LIBS "")
    foreach(t ${ordered})
        string(APPEND MAZE2D_PC_LIBS " -lmaze2d_${t}")
    endforeach()
    # The prefix as seen from the folder of the .pc file, so the installed tree can move.
    file(RELATIVE_PATH MAZE2D_PC_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
    string(REGEX REPLACE "/$" "" MAZE2D_PC_PREFIX "${MAZE2D_PC_PREFIX}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/maze2d.pc.in ${config_dir}/maze2d.pc @ONLY)
    install(FILES ${config_dir}/maze2d.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
