# The icon made from the SVG (rsvg-convert, icotool), and the resources of each Windows
# program: ork_add_resources(target PROGRAM name DESCRIPTION text [MANIFEST]).
set(ORK_ICON ${CMAKE_BINARY_DIR}/ork.ico)
set(iconSvg ${PROJECT_SOURCE_DIR}/packaging/icons/ork.svg)
set(iconParts)
foreach(size 16 24 32 48 256)
  list(APPEND iconParts ${CMAKE_BINARY_DIR}/icon/ork-${size}.png)
endforeach()
list(POP_BACK iconParts largest)
add_custom_command(OUTPUT ${ORK_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
  COMMAND rsvg-convert -w 16 -h 16 ${iconSvg} -o ${CMAKE_BINARY_DIR}/icon/ork-16.png
  COMMAND rsvg-convert -w 24 -h 24 ${iconSvg} -o ${CMAKE_BINARY_DIR}/icon/ork-24.png
  COMMAND rsvg-convert -w 32 -h 32 ${iconSvg} -o ${CMAKE_BINARY_DIR}/icon/ork-32.png
  COMMAND rsvg-convert -w 48 -h 48 ${iconSvg} -o ${CMAKE_BINARY_DIR}/icon/ork-48.png
  COMMAND rsvg-convert -w 256 -h 256 ${iconSvg} -o ${largest}
  # The largest picture stays a PNG inside the icon, as the system expects of 256 pixels.
  COMMAND icotool -c -o ${ORK_ICON} ${iconParts} -r ${largest}
  DEPENDS ${iconSvg}
  COMMENT "Making ork.ico")
add_custom_target(ork_icon DEPENDS ${ORK_ICON})

function(ork_add_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "MANIFEST" "PROGRAM;DESCRIPTION" "")
  set(ORK_PROGRAM ${arg_PROGRAM})
  set(ORK_DESCRIPTION ${arg_DESCRIPTION})
  set(ORK_MANIFEST_LINE "")
  if(arg_MANIFEST)
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${arg_PROGRAM}.exe.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/win32/ork.exe.manifest.in ${manifest} @ONLY)
    set(ORK_MANIFEST_LINE "1 RT_MANIFEST \"${manifest}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${arg_PROGRAM}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/win32/ork.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ORK_ICON})
  add_dependencies(${target} ork_icon)
endfunction()
