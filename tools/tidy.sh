#!/usr/bin/env bash
# Runs clang-tidy-19 over the given C++ sources, or over those changed since this branch left main
# (committed or not). Uses build/debug/compile_commands.json; configures the debug preset if needed.
# Not part of CI: its findings are advice to read, not a gate.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$DRAVEL_ROOT"

if [ ! -f build/debug/compile_commands.json ]; then
    cmake --preset debug
fi

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    base="$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD | tail -1)"
    mapfile -t files < <({ git diff --name-only "$base"; git ls-files --others --exclude-standard; } |
        grep -E '^(src|tests|bench|fuzz)/.*\.(cpp|cc|cxx)$' | sort -u)
fi
existing=()
for file in "${files[@]}"; do
    [ -f "$file" ] && existing+=("$file")
done
if [ "${#existing[@]}" -eq 0 ]; then
    echo "tidy: no changed C++ sources"
    exit 0
fi

# The compile commands use precompiled headers, which must exist before clang-tidy reads them.
mapfile -t pchs < <(ninja -C build/debug -t targets all | grep -o '^[^:]*cmake_pch\.hxx\.pch' | sort -u)
if [ "${#pchs[@]}" -gt 0 ]; then
    ninja -C build/debug -j "$DRAVEL_JOBS" "${pchs[@]}" >/dev/null
fi

echo "tidy: ${#existing[@]} files"
# Each run counts the warnings it hid in outside headers; only the findings are worth reading.
printf '%s\n' "${existing[@]}" |
    xargs -P "$DRAVEL_JOBS" -n 1 clang-tidy-19 -p build/debug --quiet 2> >(grep -v 'warnings\? generated\.$' >&2)
