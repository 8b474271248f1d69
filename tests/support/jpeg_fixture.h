// Small JPEG files made in memory for tests and fuzz seeds: a width x height RGB picture
// whose pixel (x, y) is (x * 255 / width, y * 255 / height, 128), baseline or progressive.
#pragma once
#include <jpeglib.h>
#include <cstdio>

#include <cstdlib>
#include <string>
#include <vector>

namespace marrow_test {

inline std::string MakeJpeg(int width, int height, bool progressive = false, int quality = 90) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(width) * 3);
  while (info.next_scanline < info.image_height) {
    int y = int(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = static_cast<unsigned char>(x * 255 / width);
      row[size_t(x) * 3 + 1] = static_cast<unsigned char>(y * 255 / height);
      row[size_t(x) * 3 + 2] = 128;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace marrow_test
