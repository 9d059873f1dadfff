# What the install tests share, for their scripts to source after setting build, source, cmake, cxx
# and flags: a work folder ($work, removed at exit with the program started in it, $pid),
# failures that show the log they refer to, the library installed from the build folder into
# $prefix, and an example configured and built against that copy as an outside user would.
work=$(mktemp -d)
prefix=$work/prefix
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# fail_with <log> <message>: the message, then the log it refers to.
fail_with() {
    echo "--- $1:" >&2
    tail -n 40 "$1" >&2
    fail "$2"
}

# Through ccache when the machine has it; with paths taken relative to the work folder, a run
# finds the objects of the run before although its folder is new.
launcher=()
ccache=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    ccache=(ccache)
    export CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=1
fi

# The library from the build folder, installed into $prefix.
install_library() {
    "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        fail_with "$work/install.log" "cmake --install of $build failed"
}

# build_example <folder under examples/> <what it is, for messages>: configured with find_package
# against $prefix (and nothing else) into $work/<folder>, and built.
build_example() {
    local name=$1 what=$2
    "$cmake" -S "$source/examples/$name" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" "${launcher[@]}" >"$work/configure.log" 2>&1 ||
        fail_with "$work/configure.log" "$what did not configure against the installed package"
    grep -qx "Maze2D_DIR:PATH=$prefix/lib/cmake/Maze2D" "$work/$name/CMakeCache.txt" ||
        fail "$what found Maze2D elsewhere: $(grep '^Maze2D_DIR' "$work/$name/CMakeCache.txt")"
    "$cmake" --build "$work/$name" -j 2 >"$work/build.log" 2>&1 ||
        fail_with "$work/build.log" "$what did not build against the installed package"
}
