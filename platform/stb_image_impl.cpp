// The picture decoder and PNG writer, compiled once. stb copies zero-length chunks from
// null buffers, which is harmless but trips the sanitizer's non-null check, so this one
// file is built without that check (see CMakeLists.txt).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
