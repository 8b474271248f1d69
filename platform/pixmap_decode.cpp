// Picture decoding: PNG by libpng, JPEG by libjpeg(-turbo). Other formats are refused. Every
// size a file claims is checked before anything is allocated for it: a side up to
// MAX_SIDE, at most MAX_PIXELS, and no more pixels than the file's bytes could describe.
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/pixmap.h"

namespace mojo {

namespace {

// Deflate and entropy coding can't describe more than a few thousand pixels per byte;
// a header claiming more is a lie that would only cost an allocation.
constexpr uint64_t kMaxPixelsPerByte = 8192;

bool SizeFits(uint64_t w, uint64_t h, size_t bytes, std::string& why) {
  if (w == 0 || h == 0) {
    why = "empty picture";
    return false;
  }
  if (w > uint64_t(Pixmap::MAX_SIDE) || h > uint64_t(Pixmap::MAX_SIDE) || w * h > Pixmap::MAX_PIXELS ||
      w * h > uint64_t(bytes) * kMaxPixelsPerByte) {
    why = "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    return false;
  }
  return true;
}

std::shared_ptr<Pixmap> DecodePng(const uint8_t* data, size_t size, std::string& why) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    why = img.message;
    return nullptr;
  }
  if (!SizeFits(img.width, img.height, size, why)) {
    png_image_free(&img);
    return nullptr;
  }
  img.format = PNG_FORMAT_RGBA;
  auto pm = std::make_shared<Pixmap>(int(img.width), int(img.height));
  if (!png_image_finish_read(&img, nullptr, pm->Data(), pm->Pitch(), nullptr)) {
    why = img.message;
    png_image_free(&img);
    return nullptr;
  }
  png_image_free(&img);
  return pm;
}

// libjpeg reports errors through a callback that must not return: it jumps back to the
// decoder below. Only plain C frames lie between, and everything that changes after the
// jump point lives behind the pointer `job`, so nothing is skipped or left indeterminate.
constexpr int kMaxJpegScans = 256;

struct JpegJob {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  std::shared_ptr<Pixmap> pm;
};

[[noreturn]] void JpegFail(j_common_ptr c) {
  JpegJob* job = static_cast<JpegJob*>(c->client_data);
  (*c->err->format_message)(c, job->message);
  std::longjmp(job->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Progressive files can hold any number of scans, each a pass over the whole picture.
void JpegProgress(j_common_ptr c) {
  if (!c->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxJpegScans) {
    JpegJob* job = static_cast<JpegJob*>(c->client_data);
    std::snprintf(job->message, sizeof job->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(job->jump, 1);
  }
}

std::shared_ptr<Pixmap> DecodeJpeg(const uint8_t* data, size_t size, std::string& why) {
  auto job = std::make_unique<JpegJob>();
  job->info.err = jpeg_std_error(&job->errors);
  job->errors.error_exit = JpegFail;
  job->errors.emit_message = JpegQuiet;
  job->info.client_data = job.get();
  job->message[0] = 0;
  if (setjmp(job->jump)) {
    jpeg_destroy_decompress(&job->info);
    why = job->message;
    return nullptr;
  }
  jpeg_create_decompress(&job->info);
  job->progress.progress_monitor = JpegProgress;
  job->info.progress = &job->progress;
  job->info.mem->max_memory_to_use = long(Pixmap::MAX_PIXELS) * 4;
  jpeg_mem_src(&job->info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&job->info, TRUE);
  if (!SizeFits(job->info.image_width, job->info.image_height, size, why)) {
    jpeg_destroy_decompress(&job->info);
    return nullptr;
  }
  if (job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&job->info);
    why = "CMYK pictures are not supported";
    return nullptr;
  }
  job->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&job->info);
  job->pm = std::make_shared<Pixmap>(int(job->info.output_width), int(job->info.output_height));
  while (job->info.output_scanline < job->info.output_height) {
    JSAMPROW row = job->pm->PixelPtr(0, int(job->info.output_scanline));
    jpeg_read_scanlines(&job->info, &row, 1);
  }
  jpeg_finish_decompress(&job->info);
  jpeg_destroy_decompress(&job->info);
  return std::move(job->pm);
}

}  // namespace

std::shared_ptr<Pixmap> Pixmap::Decode(const uint8_t* data, size_t size) {
  std::string why;
  return Decode(data, size, why);
}

std::shared_ptr<Pixmap> Pixmap::Decode(const uint8_t* data, size_t size, std::string& why) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static const uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
  if (!data || size == 0) {
    why = "no data";
    return nullptr;
  }
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return DecodePng(data, size, why);
  if (size >= 3 && std::memcmp(data, kJpeg, 3) == 0) return DecodeJpeg(data, size, why);
  why = "not a PNG or JPEG picture";
  return nullptr;
}

}  // namespace mojo
