# The libraries of the host build. SQLite, libpng, zlib and fmt are linked into our executables
# rather than loaded as shared libraries: every shared library costs a process start its mapping,
# its relocations and its symbol lookups (about 0.7 ms for these four and the C++ library, against
# a whole hello-world start of 0.5 ms). fmt is built from its headers (Debian ships it shared only),
# with the packaged headers' own settings, so every object is compiled as it was with the shared one.
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)  # its headers; the targets below replace its shared library

function(digest_static_archive var name)
  find_library(${var} NAMES lib${name}.a REQUIRED)
endfunction()
digest_static_archive(DIGEST_SQLITE_ARCHIVE sqlite3)
digest_static_archive(DIGEST_PNG_ARCHIVE png16)
digest_static_archive(DIGEST_ZLIB_ARCHIVE z)
find_path(DIGEST_PNG_INCLUDE png.h REQUIRED)

add_library(digest_zlib STATIC IMPORTED)
set_target_properties(digest_zlib PROPERTIES IMPORTED_LOCATION ${DIGEST_ZLIB_ARCHIVE})
add_library(digest_png STATIC IMPORTED)
set_target_properties(digest_png PROPERTIES IMPORTED_LOCATION ${DIGEST_PNG_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${DIGEST_PNG_INCLUDE} INTERFACE_LINK_LIBRARIES "digest_zlib;m")
add_library(digest_sqlite STATIC IMPORTED)
set_target_properties(digest_sqlite PROPERTIES IMPORTED_LOCATION ${DIGEST_SQLITE_ARCHIVE}
  INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")
add_library(digest_fmt STATIC ${CMAKE_SOURCE_DIR}/cmake/FmtLibrary.cpp)
target_include_directories(digest_fmt SYSTEM PUBLIC $<TARGET_PROPERTY:fmt::fmt,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(digest_fmt PUBLIC $<TARGET_PROPERTY:fmt::fmt,INTERFACE_COMPILE_DEFINITIONS>)

# An executable that links the C++ library and its helper into itself too (the headless one). Not
# under a sanitizer: their runtimes expect the shared C++ library (they intercept its throw).
set(DIGEST_STATIC_CXX_RUNTIME OFF)
if(NOT DIGEST_SANITIZE AND NOT DIGEST_TSAN AND NOT DIGEST_FUZZ)
  set(DIGEST_STATIC_CXX_RUNTIME ON)
endif()
function(digest_static_cxx_runtime target)
  if(DIGEST_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    target_compile_definitions(${target} PRIVATE DIGEST_STATIC_CXX_RUNTIME=1)
  endif()
endfunction()

# In optimised builds every function and object has a section of its own and the linker drops what
# nothing reaches: the headless executable's code is a seventh smaller, and what a start runs (the
# static initialisers, the cold halves of functions, the exit path) lies in fewer pages, each of
# which the start maps. About 0.2 ms of the headless one-frame start on these machines.
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_link_options($<$<CONFIG:Release>:-Wl,--gc-sections>)

