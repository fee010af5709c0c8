# Compiles a probe as a source of one layer would be compiled, with that layer's include
# folders only: it must build when it includes its own layer and fail when it reaches a
# layer above. Arguments: -DCOMPILER= -DINCLUDES=dir,dir -DOWN=header -DABOVE=header -DSOURCE=root
if(NOT EXISTS ${SOURCE}/${ABOVE})
  message(FATAL_ERROR "${ABOVE} is no header of the tree: the check would prove nothing")
endif()
# One probe file a layer: the checks run side by side.
string(MAKE_C_IDENTIFIER "${OWN}" probeName)
set(probe ${CMAKE_CURRENT_BINARY_DIR}/layer_probe_${probeName}.cpp)
set(flags -std=c++20 -fsyntax-only)
string(REPLACE "," ";" INCLUDES "${INCLUDES}")
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

file(WRITE ${probe} "#include \"${OWN}\"\nint main() { return 0; }\n")
execute_process(COMMAND ${COMPILER} ${flags} ${probe} RESULT_VARIABLE ownResult ERROR_VARIABLE ownError)
if(NOT ownResult EQUAL 0)
  message(FATAL_ERROR "the layer's own header ${OWN} does not build:\n${ownError}")
endif()

file(WRITE ${probe} "#include \"${ABOVE}\"\nint main() { return 0; }\n")
execute_process(COMMAND ${COMPILER} ${flags} ${probe} RESULT_VARIABLE aboveResult ERROR_QUIET)
if(aboveResult EQUAL 0)
  message(FATAL_ERROR "${ABOVE} from a layer above was reachable with ${INCLUDES}")
endif()
