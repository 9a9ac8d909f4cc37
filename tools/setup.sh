# shellcheck shell=bash
# Shared by ./play, ./test and .ci/run: installs what tools/packages.txt lists and the machine lacks,
# then configures and builds a preset. Source it; it defines functions and changes nothing by itself.

DRAVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DRAVEL_JOBS="${DRAVEL_JOBS:-$(nproc)}"

dravel_say()
{
    printf '%s\n' "$*" >&2
}

# Package names from tools/packages.txt, without comments and blank lines.
dravel_packages()
{
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$DRAVEL_ROOT/tools/packages.txt" | grep -v '^$'
}

dravel_missing_packages()
{
    local package
    for package in $(dravel_packages); do
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            printf '%s\n' "$package"
        fi
    done
}

dravel_as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        dravel_say "dravel: installing packages needs root, and sudo is not installed"
        return 1
    fi
}

dravel_apt_get()
{
    dravel_as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o Dpkg::Use-Pty=0 "$@"
}

# An empty package list, or one that lacks a package we want, needs `apt-get update` first.
dravel_apt_lists_lack()
{
    local package
    for package in "$@"; do
        if ! apt-cache show "$package" >/dev/null 2>&1; then
            return 0
        fi
    done
    return 1
}

dravel_install_missing()
{
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        dravel_say "dravel: this is not a Debian system; install the packages in tools/packages.txt yourself"
        return 0
    fi
    local missing
    missing="$(dravel_missing_packages | tr '\n' ' ')"
    missing="${missing% }"
    if [ -z "$missing" ]; then
        return 0
    fi
    dravel_say "dravel: installing missing packages: $missing"
    # shellcheck disable=SC2086 # one word per package
    if dravel_apt_lists_lack $missing; then
        dravel_apt_get update
    fi
    # shellcheck disable=SC2086
    if ! dravel_apt_get install --no-install-recommends $missing; then
        dravel_say "dravel: install failed; refreshing the package lists and trying once more"
        dravel_apt_get update
        # shellcheck disable=SC2086
        dravel_apt_get install --no-install-recommends $missing
    fi
}

# dravel_build PRESET [TARGET...]: configures the preset once, then builds with Ninja's progress lines.
dravel_build()
{
    local preset="$1"
    shift
    local targets=()
    local target
    for target in "$@"; do
        targets+=(--target "$target")
    done
    (
        cd "$DRAVEL_ROOT" || exit
        if [ ! -f "build/$preset/build.ninja" ]; then
            cmake --preset "$preset"
        fi
        cmake --build --preset "$preset" -j "$DRAVEL_JOBS" "${targets[@]}"
    )
}

# dravel_ctest PRESET [ctest arguments]: runs the preset's tests; finding none is a failure.
dravel_ctest()
{
    local preset="$1"
    shift
    local run=(ctest --test-dir "$DRAVEL_ROOT/build/$preset" -j "$DRAVEL_JOBS" --output-on-failure --no-tests=error)
    if [ "${CI:-}" != "true" ] || [ "$#" -gt 0 ]; then
        "${run[@]}" "$@"
        return
    fi
    # In CI a test that fails is run again, up to twice: the lossy-link network tests can starve under a fully loaded
    # machine. A test that fails three times running still fails the run. The tests labelled no-retry look for
    # faults that may show only now and then (a save lost to a kill, a player starved by a flood): they run once.
    local status=0
    "${run[@]}" -LE no-retry --repeat until-pass:3 || status=$?
    "${run[@]}" -L no-retry || status=$?
    return "$status"
}
