# Each library sees its own headers and those of the libraries it links, nothing else, so a
# layer that includes one above it fails to build: its public include folder holds a single
# link, named like its source folder ("gauge", "link/serial"), to that folder.
function(ork_headers target folder)
  if(CMAKE_HOST_WIN32)
    # Symbolic links need privileges there: the source root stands in, without the check.
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    return()
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
