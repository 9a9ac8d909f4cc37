# One call in each src/<floor>/<folder>/CMakeLists.txt makes that folder a library target named
# <floor>_<folder> (slashes become underscores). Its sources and its tests under tests/<same path>/
# are found by glob; a nested folder with its own CMakeLists.txt is a module of its own.

set(DRAVEL_PCH_HEADERS
    <algorithm> <array> <cstdint> <cstring> <coroutine> <functional> <memory> <optional> <span>
    <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/core.h> <tsl/ordered_map.h>)

function(dravel_sources_of dir out)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
    foreach(list_file IN LISTS nested)
        get_filename_component(sub ${list_file} DIRECTORY)
        list(FILTER found EXCLUDE REGEX "^${sub}/")
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The module path relative to src/, e.g. "engine/base".
function(dravel_module_path out)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(${out} ${rel} PARENT_SCOPE)
endfunction()

# dravel_module([DEPS modules...] [LIBS lib::x...] [PUBLIC_LIBS lib::x...] [TEST_LIBS ...] [NO_UNITY]
#               [TEST_ENVIRONMENT VAR=op:value]  (one ctest environment modification for its tests)
#               [TEST_PROCESSORS n]  (the cores each of its tests keeps busy, for tests bound by wall time)
#               [EXCLUDE files...])   EXCLUDE keeps sources (a program's main) out of the library.
function(dravel_module)
    cmake_parse_arguments(ARG "NO_UNITY" "TEST_PROCESSORS" "DEPS;LIBS;PUBLIC_LIBS;TEST_LIBS;TEST_ENVIRONMENT;EXCLUDE" ${ARGN})
    dravel_module_path(path)
    string(REPLACE "/" "_" target ${path})
    dravel_sources_of(${CMAKE_CURRENT_SOURCE_DIR} sources)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC dravel_flags lib::glm lib::fmt lib::ordered_map
                              ${ARG_DEPS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
        target_precompile_headers(${target} PRIVATE ${DRAVEL_PCH_HEADERS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE dravel_flags lib::glm lib::fmt lib::ordered_map
                              ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    endif()
    if(ARG_NO_UNITY AND sources)
        set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
    set_property(GLOBAL APPEND PROPERTY DRAVEL_MODULES ${path})
    set_property(GLOBAL APPEND PROPERTY DRAVEL_MODULE_TARGETS ${target})
    set_property(GLOBAL PROPERTY DRAVEL_DEPS_${target} ${ARG_DEPS})
    dravel_module_tests(${path} ${target} "${ARG_TEST_LIBS}" "${ARG_TEST_ENVIRONMENT}" "${ARG_TEST_PROCESSORS}")
endfunction()

function(dravel_module_tests path target extra_libs extra_environment processors)
    set(test_dir ${CMAKE_SOURCE_DIR}/tests/${path})
    if(NOT IS_DIRECTORY ${test_dir})
        return()
    endif()
    dravel_sources_of(${test_dir} tests)
    if(NOT tests)
        return()
    endif()
    set(test_target test_${target})
    add_executable(${test_target} ${tests})
    target_link_libraries(${test_target} PRIVATE ${target} dravel_test_support ${extra_libs})
    # Modules named among the extra libraries are taken whole too, so that their described classes exist by name.
    dravel_link_whole(${test_target} ${target} ${extra_libs})
    target_precompile_headers(${test_target} PRIVATE ${DRAVEL_PCH_HEADERS} <gtest/gtest.h>)
    # Test files are many small programs with file-local helpers of the same names; they are not jumbo-built.
    set_target_properties(${test_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests UNITY_BUILD OFF)
    set(extra_properties)
    if(extra_environment)
        set(extra_properties ENVIRONMENT_MODIFICATION "${extra_environment}")
    endif()
    if(processors)
        list(APPEND extra_properties PROCESSORS ${processors})
    endif()
    include(GoogleTest)
    gtest_discover_tests(${test_target} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        PROPERTIES LABELS ${path} ENVIRONMENT "DRAVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${extra_properties})
endfunction()

# dravel_program(<name> MAIN <file> [dravel_module arguments...]): the folder is a module as usual, less
# its main source, and <name> is that main linked against it, written to build/<preset>/<name>.
function(dravel_program name)
    cmake_parse_arguments(ARG "" "MAIN" "" ${ARGN})
    dravel_module(${ARG_UNPARSED_ARGUMENTS} EXCLUDE ${ARG_MAIN})
    dravel_module_path(path)
    string(REPLACE "/" "_" target ${path})
    add_executable(${name} ${ARG_MAIN})
    target_link_libraries(${name} PRIVATE ${target})
    dravel_link_whole(${name} ${target})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# Benchmarks and fuzz targets may reach any module; static linking keeps only what they use.
function(dravel_all_modules out)
    get_property(targets GLOBAL PROPERTY DRAVEL_MODULE_TARGETS)
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Described types register themselves from static initialisers, and a linker drops an archive member that nothing
# references, so a class made only from content would be missing by name. Programs therefore take every module they
# reach whole. Modules may name modules defined later, so this is resolved once all are known (dravel_finish_links).
function(dravel_link_whole executable)
    set_property(GLOBAL APPEND PROPERTY DRAVEL_WHOLE_EXECUTABLES ${executable})
    set_property(GLOBAL PROPERTY DRAVEL_ROOTS_${executable} ${ARGN})
endfunction()

function(dravel_module_closure out)
    set(seen)
    set(queue ${ARGN})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_property(deps GLOBAL PROPERTY DRAVEL_DEPS_${current})
        list(APPEND queue ${deps})
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(dravel_finish_links)
    get_property(executables GLOBAL PROPERTY DRAVEL_WHOLE_EXECUTABLES)
    foreach(executable IN LISTS executables)
        get_property(roots GLOBAL PROPERTY DRAVEL_ROOTS_${executable})
        dravel_module_closure(modules ${roots})
        set(archives)
        foreach(module IN LISTS modules)
            get_target_property(kind ${module} TYPE)
            if(kind STREQUAL "STATIC_LIBRARY")
                list(APPEND archives $<TARGET_FILE:${module}>)
            endif()
        endforeach()
        if(archives)
            target_link_options(${executable} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
        endif()
    endforeach()
endfunction()
