# What the browser build (the web preset, with Emscripten's toolchain) uses instead of the host's
# packages. Emscripten compiles against its own C and C++ libraries, so the host's /usr/include must
# not be searched; the two header-only libraries the code needs are taken from a folder that holds
# only them. fmt goes header-only (the host's libfmt is not WebAssembly).
find_path(DIGEST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(DIGEST_FMT_INCLUDE fmt/format.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(DIGEST_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${DIGEST_HOST_HEADERS})
file(CREATE_LINK ${DIGEST_JSON_INCLUDE}/nlohmann ${DIGEST_HOST_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK ${DIGEST_FMT_INCLUDE}/fmt ${DIGEST_HOST_HEADERS}/fmt SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${DIGEST_HOST_HEADERS})
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${DIGEST_HOST_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

# Exceptions are caught only when both compiling and linking say so. Its C++ library has coroutines
# only as the Coroutines TS (see engine/routine/CoroutineSupport.h), which its compiler flags.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# A phone downloads the build: size counts for more than speed (a frame's logic takes a fraction
# of a millisecond either way), so optimised builds go for the smallest code, at link time too.
add_compile_options($<$<CONFIG:MinSizeRel>:-Oz>)
add_link_options($<$<CONFIG:MinSizeRel>:-Oz>)
