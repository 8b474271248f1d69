// The PNG writer, compiled once (pictures are read by libpng and libjpeg: pixmap_decode.cpp).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
