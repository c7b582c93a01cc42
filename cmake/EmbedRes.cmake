# Turns a .res file into a C source defining platform_resource_data / platform_resource_size.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
file(WRITE ${OUT} "/* generated from a compiled resource script */\n"
  "const unsigned char platform_resource_data[] = {${body}0};\n"
  "const unsigned long platform_resource_size = ${size};\n")
