# Turns the grammar .xml files into one C++ source holding their texts.
# Invoked as: cmake -DOUT=<file.cpp> -DINPUTS=<a.xml;b.xml> -P embed_grammars.cmake
set(arrays "")
set(table "")
set(count 0)
foreach(path IN LISTS INPUTS)
  get_filename_component(stem "${path}" NAME_WE)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR bytes "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${hex}")
  string(APPEND arrays "static const char kGrammar${count}[] = {${chars}0};\n")
  string(APPEND table "    {\"${stem}\", std::string_view(kGrammar${count}, ${bytes})},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  set(table "    {\"\", std::string_view()},\n")
endif()
file(WRITE "${OUT}.tmp"
"// Generated from engine/frontend/grammars; do not edit.\n"
"#include \"engine/frontend/grammar_texts.h\"\n\n"
"namespace qor {\n\n${arrays}\n"
"const EmbeddedGrammar kEmbeddedGrammars[] = {\n${table}};\n"
"const int kEmbeddedGrammarCount = ${count};\n\n"
"}  // namespace qor\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
