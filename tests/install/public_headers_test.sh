#!/usr/bin/env bash
# The public headers as a program meets them: installed from the build folder into a prefix of its
# own, each one compiled alone against that prefix (so it brings everything it needs), and the
# installed tree holding the public headers and what they include, none of the internals.
# Usage: public_headers_test.sh <build folder> <cmake> <c++ compiler>
set -u
build=$1 cmake=$2 cxx=$3
source "$(dirname "$0")/outside_program.sh"
install_library
include=$prefix/include/maze2d
mapfile -t public <"$build/maze2d/public_headers.txt"
[ "${#public[@]}" -gt 0 ] || fail "the build names no public headers"

# Each public header alone in a program: a header that leans on another being included first, or
# on one the install left out, fails here.
failed=0
for header in "${public[@]}"; do
    [ -f "$include/$header" ] || fail "the public header $header is not installed"
    printf '#include "%s"\nint main() { return 0; }\n' "$header" >"$work/one.cpp"
    if ! "$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$include" "$work/one.cpp" \
        >"$work/one.log" 2>&1; then
        echo "--- $header does not compile on its own:" >&2
        head -n 20 "$work/one.log" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] || fail "some public headers do not compile on their own"

# The texture record is usable with the contract's types alone: made, looked at and destroyed,
# which needs the texture interface it holds, not only its name.
cat >"$work/record.cpp" <<'CPP'
#include "gfx/gfx_types.h"
int main() {
    TTextureInfo record;
    return record.Texture ? static_cast<int>(record.Texture->UnlockRect(0)) : record.Width;
}
CPP
"$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$include" "$work/record.cpp" \
    >"$work/record.log" 2>&1 || fail_with "$work/record.log" "the texture record cannot be used with gfx/gfx_types.h alone"

# What is installed is exactly the public headers and the headers they include.
(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort) >"$work/found.txt"
sort "$build/maze2d/installed_headers.txt" >"$work/expected.txt"
diff "$work/expected.txt" "$work/found.txt" >"$work/diff.txt" ||
    fail "the installed headers differ from the public ones and their includes: $(cat "$work/diff.txt")"
# None of the drawing internals, back ends or shims comes along.
internal=$(grep -E '/simd/|/span_|draw_queue|second_thread|software_hooks|/web_|libcxx_compat|sdl_' \
    "$work/found.txt")
[ -z "$internal" ] || fail "internal headers are installed: $internal"
echo "public headers test passed: ${#public[@]} public headers, $(wc -l <"$work/found.txt") installed"
