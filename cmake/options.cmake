set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

option(DRAVEL_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(DRAVEL_FUZZ "Build the fuzz targets (libFuzzer)" OFF)
option(DRAVEL_BENCH "Build the benchmarks" ON)
set(DRAVEL_LINKER "mold" CACHE STRING "Linker for -fuse-ld (mold, lld, or empty)")

# ccache is shared by every checkout beside this one. The launcher makes the checkout's own paths
# relative (and keeps precompiled headers apart), so a second worktree hits on what the first compiled.
# Plain variables: a cache entry of the same name would be hidden by them.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    get_filename_component(DRAVEL_CHECKOUTS_DIR ${CMAKE_SOURCE_DIR} DIRECTORY)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${DRAVEL_CHECKOUTS_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_SOURCE_DIR}/tools/compile_launcher.sh ${CCACHE_PROGRAM} ${CMAKE_SOURCE_DIR})
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Shared by every target of ours. Floats keep single precision and one rounding per operation.
add_library(dravel_flags INTERFACE)
target_compile_options(dravel_flags INTERFACE
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
    # clang 19 flags libstdc++ 12's own use of get_temporary_buffer inside std::stable_sort.
    -Wno-deprecated-declarations
    -ffp-contract=off -fwrapv -fno-fast-math -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
    $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
target_compile_definitions(dravel_flags INTERFACE
    DRAVEL_VERSION="${PROJECT_VERSION}" GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
    $<$<BOOL:${DRAVEL_SANITIZE}>:DRAVEL_SANITIZE=1>)
if(DRAVEL_SANITIZE)
    target_compile_options(dravel_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_link_options(dravel_flags INTERFACE -fsanitize=address,undefined)
endif()
# Fuzz builds give every library coverage counters; only the fuzz programs link the fuzzer's main.
if(DRAVEL_FUZZ)
    target_compile_options(dravel_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(DRAVEL_LINKER)
    target_link_options(dravel_flags INTERFACE -fuse-ld=${DRAVEL_LINKER})
endif()
# Every test program holds the whole game; compressed debug sections keep a build's programs a third smaller, and
# the debugger and the sanitizers' symbolizer read them as they are.
target_link_options(dravel_flags INTERFACE LINKER:--compress-debug-sections=zlib)
