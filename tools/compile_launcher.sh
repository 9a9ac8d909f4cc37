#!/usr/bin/env bash
# The compiler launcher of every build: makes the checkout's paths relative before ccache sees them,
# so that any checkout of the same sources hits the cache that another one filled.
#
# usage: compile_launcher.sh CCACHE CHECKOUT COMPILER ARGS...
#
# The build maps the checkout out of __FILE__ with -fmacro-prefix-map; ccache leaves that option out of
# its hash, since every checkout gives the same result with it.
#
# A precompiled header is the exception: clang writes absolute paths into it, so it is compiled with
# its paths as they are and never shared between checkouts. Beside it goes <pch>.sum, a digest of
# what it was made from with the checkout's paths left out; ccache hashes that instead of the header,
# so the objects that use it are shared all the same.
ccache="$1"
checkout="${2%/}"
shift 2

here="$PWD"
relative=""
if [[ "$here" == "$checkout" || "$here" == "$checkout"/* ]]; then
    rest="${here#"$checkout"}"
    while [ -n "$rest" ]; do
        relative+="../"
        rest="${rest%/*}"
    done
    relative="${relative:-./}"
fi

output=""
depfile=""
args=()
previous=""
for arg in "$@"; do
    case "$previous" in
        -o) output="$arg" ;;
        -MF) depfile="$arg" ;;
    esac
    if [ -n "$relative" ] && [[ "$arg" != -fmacro-prefix-map=* ]]; then
        args+=("${arg//"$checkout"\//$relative}")
    else
        args+=("$arg")
    fi
    previous="$arg"
done

if [[ "$output" != *.pch ]]; then
    exec env CCACHE_PCH_EXTSUM=1 CCACHE_IGNOREOPTIONS='-fmacro-prefix-map=*' "$ccache" "${args[@]}"
fi

rm -f "$output.sum"
env -u CCACHE_BASEDIR -u CCACHE_NOHASHDIR CCACHE_HASHDIR=1 "$ccache" "$@" || exit $?
if [ -n "$depfile" ] && [ -f "$depfile" ]; then
    compiler="$(command -v "$1")"
    {
        printf '%s\n' "$compiler" "$(stat -L -c '%s %Y' "$compiler")"
        printf '%s\n' "${args[@]}" | grep -v '^-fmacro-prefix-map='
        sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v '^$' | while read -r dep; do
            cat "$dep"
        done
    } | sha256sum >"$output.sum"
fi
