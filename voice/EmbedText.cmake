# Turns a data file into a C++ source that holds its bytes, so the program
# needs no file at run time.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -DNAMESPACE=<ns> -P EmbedText.cmake
# Defines: extern const unsigned char SYMBOL[]; extern const std::size_t SYMBOL_size;
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes to a line keeps the generated file readable in a diff.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
set(content "// Generated from ${INPUT} at build time. Do not edit.\n#include <cstddef>\n\nnamespace ${NAMESPACE} {\n\n")
string(APPEND content "extern const unsigned char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n\n")
# One extra zero byte so that an empty file still gives a valid array.
string(APPEND content "const unsigned char ${SYMBOL}[] = {\n    ${bytes}0x00};\n")
string(APPEND content "const std::size_t ${SYMBOL}_size = ${size};\n\n}  // namespace ${NAMESPACE}\n")
# Rewrite only on change, so an unchanged table does not rebuild the library.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
