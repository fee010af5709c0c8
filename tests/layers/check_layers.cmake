# Compiles a probe as a source of one layer would be compiled, with that layer's include
# folders only: it must build with each header of the layer (so that an include reaching a
# layer the layer does not link fails here) and fail when it reaches a layer above.
# Arguments: -DCOMPILER= -DINCLUDES=dir,dir -DLAYER=folder -DABOVE=header -DSOURCE=root
if(NOT EXISTS ${SOURCE}/${ABOVE})
  message(FATAL_ERROR "${ABOVE} is no header of the tree: the check would prove nothing")
endif()
# One probe file a layer: the checks run side by side.
string(MAKE_C_IDENTIFIER "${LAYER}" probeName)
set(probe ${CMAKE_CURRENT_BINARY_DIR}/layer_probe_${probeName}.cpp)
set(flags -std=c++20 -fsyntax-only)
string(REPLACE "," ";" INCLUDES "${INCLUDES}")
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

file(GLOB headers RELATIVE ${SOURCE} ${SOURCE}/${LAYER}/*.h)
if(NOT headers)
  message(FATAL_ERROR "${LAYER} has no headers: the check would prove nothing")
endif()
foreach(own IN LISTS headers)
  file(WRITE ${probe} "#include \"${own}\"\nint main() { return 0; }\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${probe} RESULT_VARIABLE ownResult ERROR_VARIABLE ownError)
  if(NOT ownResult EQUAL 0)
    message(FATAL_ERROR "the layer's own header ${own} does not build with its layer's include folders:\n${ownError}")
  endif()
endforeach()

file(WRITE ${probe} "#include \"${ABOVE}\"\nint main() { return 0; }\n")
execute_process(COMMAND ${COMPILER} ${flags} ${probe} RESULT_VARIABLE aboveResult ERROR_QUIET)
if(aboveResult EQUAL 0)
  message(FATAL_ERROR "${ABOVE} from a layer above was reachable with ${INCLUDES}")
endif()
