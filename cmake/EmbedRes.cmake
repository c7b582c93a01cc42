# Turns a .res file into a C source that hands its bytes to the layer's resource index at load time.
# The registration finds out from the data's address which module (program or shared library) it is in.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
file(WRITE ${OUT} "/* generated from a compiled resource script */\n"
  "void platform_resources_register(const void* data, unsigned long size);\n"
  "static const unsigned char resource_data[] __attribute__((aligned(16))) = {${body}0};\n"
  "__attribute__((constructor)) static void register_resources(void)\n"
  "{\n"
  "    platform_resources_register(resource_data, ${size}ul);\n"
  "}\n")
