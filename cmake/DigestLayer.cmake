# One library per top-level source folder. A layer's include root holds a link to its own folder
# only, and it sees the layers below it through what it links: an include of a folder above it
# does not resolve, so an upward dependency fails to build. Every header of a layer is compiled
# too, all in one unit with only that layer's view (<target>_headers), so an upward include in a
# header that no source of its own layer includes fails as well.

# Makes <build>/include_roots/<folder>/<folder> point at the source folder and returns the root.
function(digest_include_root folder out_var)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# digest_layer(<target> <folder> [LINKS <layer targets and packages>...] [EXCLUDE <regex>...])
# Sources are every .cpp under the folder but those matching an EXCLUDE pattern (parts a build
# cannot have); a folder with none yet becomes an interface library.
function(digest_layer target folder)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  digest_include_root(${folder} root)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
  digest_layer_headers(${target} ${folder})
endfunction()

# The unit that includes every header of `folder`, built with `target`'s include roots and links.
# The browser build has its own headers for the page; the host build checks the layers.
function(digest_layer_headers target folder)
  if(EMSCRIPTEN)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT headers)
    return()
  endif()
  list(SORT headers)
  set(content "// Generated: every header of ${folder}/, seen as ${folder}/ sees the layers.\n")
  foreach(header ${headers})
    string(APPEND content "#include \"${header}\"\n")
  endforeach()
  set(unit ${CMAKE_BINARY_DIR}/layer_headers/${folder}.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
  add_library(${target}_headers OBJECT ${unit})
  target_link_libraries(${target}_headers PRIVATE ${target})
endfunction()
