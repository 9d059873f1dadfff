# The browser build (Emscripten): the program as maze.js and maze.wasm beside our own page
# index.html, with the tile sheet embedded where the program looks for it, ./tiles.bmp.
# The top level calls maze_web_options() before the layers and maze_web_pages() after them.
#
# With MAZE_WEB_THREADS the layers are built with threads (shared memory, each thread a Web
# Worker) and only the sprite show is made of them, as maze-threads.js beside the one-thread
# program in MAZE_WEB_SPRITES_FOLDER: its page loads that one where it may have shared memory
# (a cross-origin isolated page), the one-thread program elsewhere. make web builds both.
option(MAZE_WEB_THREADS "Build the sprite show's page with threads (its second program)" OFF)
set(MAZE_WEB_SPRITES_FOLDER ${CMAKE_BINARY_DIR}/sprites
    CACHE PATH "Where the sprite show's page and programs go")

# The options every layer is compiled with.
macro(maze_web_options)
    # What the toolchain's C++ library lacks, made up for in every source.
    add_compile_options(-include ${PROJECT_SOURCE_DIR}/platform/web/libcxx_compat.h)
    # Errors travel as C++ exceptions, as on the desktop.
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
    # The optimized build is -O2 (size and speed both count in a page).
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
    set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
    if(MAZE_WEB_THREADS)
        # Atomics and shared memory in every object, or the linker refuses the threads.
        add_compile_options(-pthread)
        add_link_options(-pthread)
    endif()
endmacro()

set(maze_web_page_template ${PROJECT_SOURCE_DIR}/platform/web/index.html)
# The page's PNG decoder and inflater, from the npm packages platform/web/package.json names
# (make deps installs them).
set(maze_web_png_decoder ${PROJECT_SOURCE_DIR}/platform/web/node_modules/pngjs/browser.js)
set(maze_web_inflater ${PROJECT_SOURCE_DIR}/platform/web/node_modules/fflate/umd/index.js)
foreach(script ${maze_web_png_decoder} ${maze_web_inflater})
    if(NOT EXISTS ${script})
        message(FATAL_ERROR "${script} is missing: run make deps (npm ci in platform/web)")
    endif()
endforeach()

# maze_web_program(<target> <folder> <page> [<threaded program>]): <target> becomes
# <folder>/maze.js and maze.wasm, <page> <folder>/index.html, beside the PNG decoder as png.js and
# the inflater as inflate.js. The page loads <threaded program> instead of maze.js where it is
# cross-origin isolated, when one is named.
function(maze_web_program target folder page)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME maze SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${folder})
    target_link_options(${target} PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 ${PROJECT_SOURCE_DIR}/platform/web/web_png_library.js)
    # Copied again whenever they change (the configure step watches them).
    set(MAZE_WEB_THREADED_PROGRAM "")
    if(ARGC GREATER 3)
        set(MAZE_WEB_THREADED_PROGRAM ${ARGV3})
    endif()
    configure_file(${page} ${folder}/index.html @ONLY)
    configure_file(${maze_web_png_decoder} ${folder}/png.js COPYONLY)
    configure_file(${maze_web_inflater} ${folder}/inflate.js COPYONLY)
endfunction()

# maze_web_page(<target> <folder> <tile sheet>): <target> as the page of our own, with <tile
# sheet> as the program's ./tiles.bmp.
function(maze_web_page target folder tiles)
    maze_web_program(${target} ${folder} ${maze_web_page_template})
    target_link_options(${target} PRIVATE "SHELL:--embed-file ${tiles}@/tiles.bmp")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${tiles})
endfunction()

# The sprite show's page in MAZE_WEB_SPRITES_FOLDER (sprites/): options come from the page's
# address (sprites/?frames=500 starts it as --frames 500; MAZE_BANDS=4 sets that variable). The
# show writes with the built-in font there (no font files). In the build with threads, the show
# alone, as maze-threads.js there.
function(maze_web_sprites)
    set(show ${PROJECT_SOURCE_DIR}/examples/sprites)
    add_executable(sprites_page ${show}/main.cpp ${show}/show_options.cpp ${show}/sprite_sheet.cpp
                   ${show}/sprite_field.cpp ${show}/sprite_hit.cpp ${show}/tick_pace.cpp
                   ${show}/show_overlay.cpp ${show}/sprite_form.cpp)
    target_link_libraries(sprites_page PRIVATE gfx platform_forms)
    # The page sets the MAZE_ variables of its address in the program's environment.
    target_link_options(sprites_page PRIVATE "-sEXPORTED_RUNTIME_METHODS=['ENV']")
    if(NOT MAZE_WEB_THREADS)
        maze_web_program(sprites_page ${MAZE_WEB_SPRITES_FOLDER} ${maze_web_page_template}
                         maze-threads.js)
        return()
    endif()
    set_target_properties(sprites_page PROPERTIES
        OUTPUT_NAME maze-threads SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MAZE_WEB_SPRITES_FOLDER})
    # The band threads are made from the page's own thread, which does not return to the browser
    # while a frame is drawn: a Worker made then would start only after the frame, which waits
    # for it. So every Worker is made before the program starts, one for each core beyond the
    # page's own (the draw queues of a device, the back buffer's and the show's inset, share its
    # band threads); a thread asked for beyond them is refused at once, and the frame is drawn on
    # the threads there are.
    # The memory may grow as with one thread; the page's scripts then check the memory's size
    # at each use (a frame's hand-over, a title), which the linker warns of: that costs nothing
    # beside a frame.
    target_link_options(sprites_page PRIVATE -sENVIRONMENT=web,worker -sALLOW_MEMORY_GROWTH=1
        -Wno-pthreads-mem-growth
        "-sPTHREAD_POOL_SIZE=Math.max(1,(navigator.hardwareConcurrency||1)-1)"
        -sPTHREAD_POOL_SIZE_STRICT=2
        "SHELL:--post-js ${PROJECT_SOURCE_DIR}/platform/web/web_threads_post.js")
    set_property(TARGET sprites_page APPEND PROPERTY LINK_DEPENDS
                 ${PROJECT_SOURCE_DIR}/platform/web/web_threads_post.js)
endfunction()

# The program's page in the build folder, and the same program with a tile sheet cut short after
# 2000 bytes in broken-tiles/, for the browser tests of the error report (built only when asked
# for: the test run asks).
function(maze_web_pages)
maze_web_sprites()
if(MAZE_WEB_THREADS)
    return()
endif()
maze_web_page(maze ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}/assets/tiles.bmp)
set(broken_folder ${CMAKE_BINARY_DIR}/broken-tiles)
set(broken_sheet ${broken_folder}/tiles.bmp)
add_custom_command(OUTPUT ${broken_sheet}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${broken_folder}
    COMMAND dd if=${PROJECT_SOURCE_DIR}/assets/tiles.bmp of=${broken_sheet} bs=2000 count=1 status=none
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/tiles.bmp
    VERBATIM)
add_custom_target(broken_tiles_sheet DEPENDS ${broken_sheet})
add_executable(maze_broken_tiles EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(maze_broken_tiles PRIVATE app_scene)
add_dependencies(maze_broken_tiles broken_tiles_sheet)
maze_web_page(maze_broken_tiles ${broken_folder} ${broken_sheet})
# A library program that writes every mouse event its form gets, in mouse-probe/, for the browser
# tests of the pointer and of touches (built only when asked for).
add_executable(mouse_probe_page EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/window/mouse_probe.cpp)
target_link_libraries(mouse_probe_page PRIVATE gfx platform_forms)
maze_web_page(mouse_probe_page ${CMAKE_BINARY_DIR}/mouse-probe ${PROJECT_SOURCE_DIR}/assets/tiles.bmp)
# The texels the loader makes of the PNG files the test serves at png-probe/pictures/, in
# png-probe/ (built only when asked for).
add_executable(png_probe_page EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/web/png_probe.cpp)
target_link_libraries(png_probe_page PRIVATE gfx)
target_link_options(png_probe_page PRIVATE -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
maze_web_program(png_probe_page ${CMAKE_BINARY_DIR}/png-probe
                 ${PROJECT_SOURCE_DIR}/tests/web/png_probe.html)
maze_web_pixel_tests()
endfunction()

# The desktop's tests of the fast paths against the general path (random scenes drawn both ways,
# and the span routines of each set), built for Node: they hold the page's span routines in
# WebAssembly SIMD to the general path's bytes (built only when asked for). GoogleTest from its
# sources, which Debian's googletest package installs.
function(maze_web_pixel_tests)
    set(gtest /usr/src/googletest/googletest)
    if(NOT EXISTS ${gtest}/src/gtest-all.cc)
        message(FATAL_ERROR "${gtest}/src/gtest-all.cc is missing: run make deps (googletest)")
    endif()
    add_library(web_gtest STATIC EXCLUDE_FROM_ALL ${gtest}/src/gtest-all.cc
                ${gtest}/src/gtest_main.cc)
    target_include_directories(web_gtest SYSTEM PUBLIC ${gtest}/include PRIVATE ${gtest})
    set(tests ${PROJECT_SOURCE_DIR}/tests/platform/d3d9)
    add_executable(web_pixel_tests EXCLUDE_FROM_ALL ${tests}/fast_path_test.cpp
                   ${tests}/coverage_test.cpp ${tests}/shading_test.cpp
                   ${tests}/blend_table_test.cpp ${tests}/line_test.cpp
                   ${tests}/render_target_test.cpp ${tests}/stretch_rect_test.cpp
                   ${tests}/random_scene.cpp ${tests}/d3d_test_device.cpp)
    target_link_libraries(web_pixel_tests PRIVATE platform_d3d9 platform_windows web_gtest)
    target_link_options(web_pixel_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)
    set_target_properties(web_pixel_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                          ${CMAKE_BINARY_DIR}/pixel-tests)
endfunction()
