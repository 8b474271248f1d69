// PNG files made in memory by libpng's writer, in any colour type, depth and interlace, so
// that the reader is checked against files it did not write itself.
#pragma once
#include <png.h>

#include <csetjmp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marrow_test {

struct PngLayout {
  int width = 1, height = 1;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;  // PNG_COLOR_TYPE_*
  int depth = 8;                             // bits per sample
  bool interlaced = false;
  double gamma = 0;                    // a gAMA chunk with this file gamma when above 0
  bool srgb = false;                   // an sRGB chunk
  std::vector<png_color> palette;      // PLTE
  std::vector<png_byte> paletteAlpha;  // tRNS of a palette picture
  bool keyed = false;                  // tRNS of a grey or RGB picture: `key` is transparent
  png_color_16 key{};
};

// Samples per pixel that a row of the layout's colour type holds.
inline int PngChannels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
  }
}

// sample(x, y, channel) gives each stored sample (a palette index for palette pictures), in
// the file's depth. Empty when libpng refuses the layout.
inline std::string MakePng(const PngLayout& layout,
                           const std::function<unsigned(int x, int y, int c)>& sample) {
  struct Job {
    std::string out;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPtrs;
    png_structp png = nullptr;
    png_infop info = nullptr;
  };
  auto job = std::make_unique<Job>();
  job->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  job->info = png_create_info_struct(job->png);
  if (setjmp(png_jmpbuf(job->png))) {
    png_destroy_write_struct(&job->png, &job->info);
    return std::string();
  }
  png_set_write_fn(
      job->png, &job->out,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      [](png_structp) {});
  png_set_IHDR(job->png, job->info, png_uint_32(layout.width), png_uint_32(layout.height), layout.depth,
               layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty())
    png_set_PLTE(job->png, job->info, layout.palette.data(), int(layout.palette.size()));
  if (!layout.paletteAlpha.empty())
    png_set_tRNS(job->png, job->info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
  if (layout.keyed) png_set_tRNS(job->png, job->info, nullptr, 0, &layout.key);
  if (layout.gamma > 0) png_set_gAMA(job->png, job->info, layout.gamma);
  if (layout.srgb) png_set_sRGB(job->png, job->info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(job->png, job->info);
  if (layout.interlaced) png_set_interlace_handling(job->png);

  const int channels = PngChannels(layout.colorType);
  const size_t rowBytes = (size_t(layout.width) * size_t(channels) * size_t(layout.depth) + 7) / 8;
  for (int y = 0; y < layout.height; ++y) {
    std::vector<png_byte> row(rowBytes, 0);
    for (int x = 0; x < layout.width; ++x)
      for (int c = 0; c < channels; ++c) {
        const unsigned v = sample(x, y, c);
        const size_t i = size_t(x) * size_t(channels) + size_t(c);  // sample number in the row
        if (layout.depth == 16) {
          row[i * 2] = png_byte(v >> 8);
          row[i * 2 + 1] = png_byte(v);
        } else if (layout.depth == 8) {
          row[i] = png_byte(v);
        } else {  // packed, first sample in the high bits
          const size_t bit = i * size_t(layout.depth);
          row[bit / 8] |= png_byte((v & ((1u << layout.depth) - 1)) << (8 - layout.depth - int(bit % 8)));
        }
      }
    job->rows.push_back(std::move(row));
  }
  for (auto& r : job->rows) job->rowPtrs.push_back(r.data());
  png_write_image(job->png, job->rowPtrs.data());
  png_write_end(job->png, nullptr);
  png_destroy_write_struct(&job->png, &job->info);
  return std::move(job->out);
}

}  // namespace marrow_test
