# g++ 12 frees an aggregate argument of a co_await twice and rejects braced lists there, which our
# routines rely on. Refuse such a compiler here rather than let the game crash later.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    message(FATAL_ERROR
        "g++ ${CMAKE_CXX_COMPILER_VERSION} miscompiles coroutines that this project uses; "
        "configure with clang 19 (the presets do: cmake --preset debug).")
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17)
    message(FATAL_ERROR "clang ${CMAKE_CXX_COMPILER_VERSION} is too old; use clang 19.")
endif()
