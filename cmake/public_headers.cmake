# The public API of Maze2D: the headers a program includes. Each is documented in docs/api.md and
# compiles on its own; the install puts these and the headers they include, and nothing else, under
# <prefix>/include/maze2d. Span routines, draw queues, back ends, hooks and shims stay in the tree.
set(MAZE2D_PUBLIC_HEADERS
    # All of the below in one include.
    maze2d.h
    # The drawing contract, its Direct3D 9 device and the texture loader.
    gfx/gfx_types.h
    gfx/gfx_device.h
    gfx/d3d_device.h
    gfx/texture_loader.h
    # Beyond the contract: blend kinds, lines, render targets, reading pixels back, screenshots.
    gfx/game_device.h
    # Text: fonts from files or built in, strings drawn and measured through the contract.
    gfx/font.h
    gfx/text.h
    platform/fonts/font_error.h
    # Direct3D 9 itself, for programs that talk to the device the library drives.
    platform/d3d9/d3d9.h
    # The application, its forms and timers, the keyboard, the mouse (form events) and gamepads.
    platform/forms/application.h
    platform/forms/form.h
    platform/forms/timer.h
    platform/forms/events.h
    # A plain loop of the program's own beside the forms, on the same window and input (desktop).
    platform/forms/game_loop.h
    platform/windows/virtual_keys.h
    platform/windows/key_state.h
    platform/windows/xinput.h
    platform/windows/window_services.h
    # Pictures: the loader's error, and BMP files written from pixels.
    platform/imaging/image_error.h
    platform/imaging/bmp_writer.h
    # The utilities.
    util/trig.h
    util/int_sqrt.h
    util/files.h
    util/strings.h
    util/memory.h
)

# maze_header_closure(<out> <headers...>): the headers, relative to the source folder, with every
# project header they include, directly or not.
function(maze_header_closure out)
    set(done "")
    set(todo ${ARGN})
    while(todo)
        list(POP_FRONT todo header)
        if(header IN_LIST done)
            continue()
        endif()
        set(path ${PROJECT_SOURCE_DIR}/${header})
        if(NOT EXISTS ${path})
            message(FATAL_ERROR "the public header ${header} includes a header that does not exist")
        endif()
        list(APPEND done ${header})
        # A header's own includes name their layer ("gfx/gfx_types.h"), so they are relative to
        # the source folder; system headers use angle brackets and are left out.
        file(STRINGS ${path} lines REGEX "^#include \"[^\"]+\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" included "${line}")
            list(APPEND todo ${included})
        endforeach()
    endwhile()
    list(SORT done)
    set(${out} ${done} PARENT_SCOPE)
endfunction()

# maze_install_public_headers(): installs the public headers and what they include, each in its
# layer folder, so "gfx/d3d_device.h" names the same header inside and outside the tree.
function(maze_install_public_headers)
    maze_header_closure(installed ${MAZE2D_PUBLIC_HEADERS})
    foreach(header ${installed})
        get_filename_component(folder ${header} DIRECTORY)
        install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${MAZE2D_INCLUDE_DIR}/${folder})
    endforeach()
    set(MAZE2D_INSTALLED_HEADERS ${installed} PARENT_SCOPE)
endfunction()
