// Picture decoding: PNG by libpng, JPEG by libjpeg(-turbo). Other formats are refused. Every
// size a file claims is checked before anything is allocated for it: a side up to
// MAX_SIDE, at most MAX_PIXELS, and no more pixels than the file's bytes could describe.
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/bytecursor.h"
#include "platform/pixmap.h"

namespace mojo {

namespace {

// Deflate and entropy coding can't describe more than a few thousand pixels per byte;
// a header claiming more is a lie that would only cost an allocation.
constexpr uint64_t kMaxPixelsPerByte = 8192;

std::string TooLarge(uint64_t w, uint64_t h) {
  return "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
}

// Empty pictures and sides or areas past the limits.
bool SizeAllowed(uint64_t w, uint64_t h, std::string& why) {
  if (w == 0 || h == 0) {
    why = "empty picture";
    return false;
  }
  if (w > uint64_t(Pixmap::MAX_SIDE) || h > uint64_t(Pixmap::MAX_SIDE) || w * h > Pixmap::MAX_PIXELS) {
    why = TooLarge(w, h);
    return false;
  }
  return true;
}

// No more pixels than the file's bytes could describe.
bool SizeBacked(uint64_t w, uint64_t h, size_t bytes) { return w * h <= uint64_t(bytes) * kMaxPixelsPerByte; }

bool SizeFits(uint64_t w, uint64_t h, size_t bytes, std::string& why) {
  if (!SizeAllowed(w, h, why)) return false;
  if (SizeBacked(w, h, bytes)) return true;
  why = TooLarge(w, h);
  return false;
}

constexpr const char* kCutShort = "the file is cut short";

// True when the chunks run past the end of the bytes before the closing IEND chunk.
bool PngCutShort(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  r.Skip(8);
  while (r.Ok()) {
    const uint32_t length = r.U32BE();
    const std::string type = r.Str(4);
    r.Skip(size_t(length) + 4);  // data and CRC
    if (r.Ok() && type == "IEND") return false;
  }
  return true;
}

// libpng's errors, like libjpeg's, come through a callback that must not return; it jumps
// back to the decoder, and everything that changes after the jump point lives in the job.
// libpng's structures go with it, on every way out.
struct PngJob {
  ~PngJob() { png_destroy_read_struct(&png, &info, nullptr); }
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0, pos = 0;
  std::jmp_buf jump;
  char message[200];
  std::shared_ptr<Pixmap> pm;
  std::vector<png_bytep> rows;
};

[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
  PngJob* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message);
  std::longjmp(job->jump, 1);
}

// Warnings are about chunks libpng skipped (colour profiles, text); the pixels are whole.
void PngQuiet(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t n) {
  PngJob* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (n > job->size - job->pos) png_error(png, kCutShort);
  std::memcpy(out, job->data + job->pos, n);
  job->pos += n;
}

// Through the row interface rather than libpng's simplified reader, which takes 16-bit
// samples without a gAMA chunk as linear light and garbles interlaced 16-bit files.
std::shared_ptr<Pixmap> DecodePng(const uint8_t* data, size_t size, std::string& why) {
  auto job = std::make_unique<PngJob>();
  job->data = data;
  job->size = size;
  job->message[0] = 0;
  if (setjmp(job->jump)) {
    why = job->message;
    return nullptr;
  }
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.get(), PngFail, PngQuiet);
  if (!job->png) {
    why = "out of memory";
    return nullptr;
  }
  job->info = png_create_info_struct(job->png);
  if (!job->info) png_error(job->png, "out of memory");
  png_set_read_fn(job->png, job.get(), PngRead);
  png_set_user_limits(job->png, png_uint_32(Pixmap::MAX_SIDE), png_uint_32(Pixmap::MAX_SIDE));
  png_set_chunk_malloc_max(job->png, png_alloc_size_t(8) << 20);
  png_read_info(job->png, job->info);
  const png_uint_32 w = png_get_image_width(job->png, job->info),
                    h = png_get_image_height(job->png, job->info);
  if (!SizeAllowed(w, h, why)) return nullptr;
  if (!SizeBacked(w, h, size)) {
    // A cut file still claims its whole size; only a complete one is lying about it.
    why = PngCutShort(data, size) ? std::string(kCutShort) : TooLarge(w, h);
    return nullptr;
  }

  // Whatever is stored becomes 8-bit RGBA: palettes, low depths and tRNS expanded, 16 bits
  // rounded to 8, grey spread to RGB, opaque alpha added where the file has none.
  const int type = png_get_color_type(job->png, job->info);
  const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(job->png, job->info, PNG_INFO_tRNS);
  png_set_expand(job->png);
  png_set_scale_16(job->png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(job->png);
  if (!alpha) png_set_add_alpha(job->png, 0xFF, PNG_FILLER_AFTER);
  // A file that states its gamma is taken to the screen's; one that does not is shown as
  // stored, whatever its depth.
  double fileGamma = 0;
  if (png_get_gAMA(job->png, job->info, &fileGamma) && fileGamma > 0)
    png_set_gamma(job->png, PNG_DEFAULT_sRGB, fileGamma);
  png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  if (png_get_channels(job->png, job->info) != 4 || png_get_bit_depth(job->png, job->info) != 8 ||
      png_get_rowbytes(job->png, job->info) != size_t(w) * 4)
    png_error(job->png, "unsupported pixel layout");

  job->pm = std::make_shared<Pixmap>(int(w), int(h));
  job->rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) job->rows[y] = job->pm->PixelPtr(0, int(y));
  png_read_image(job->png, job->rows.data());
  return std::move(job->pm);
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
  char warning[JMSG_LENGTH_MAX];  // the first of the warnings
  std::shared_ptr<Pixmap> pm;
};

[[noreturn]] void JpegFail(j_common_ptr c) {
  JpegJob* job = static_cast<JpegJob*>(c->client_data);
  (*c->err->format_message)(c, job->message);
  std::longjmp(job->jump, 1);
}

// Level -1 is a warning about the data (a cut file, a damaged segment): libjpeg goes on and
// fills what it could not read, so the picture loads with the first one said. Higher
// levels are traces.
void JpegNote(j_common_ptr c, int level) {
  if (level >= 0) return;
  JpegJob* job = static_cast<JpegJob*>(c->client_data);
  if (c->err->num_warnings++ == 0) (*c->err->format_message)(c, job->warning);
}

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
  job->errors.emit_message = JpegNote;
  job->info.client_data = job.get();
  job->message[0] = job->warning[0] = 0;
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
  if (job->errors.num_warnings > 0) why = job->warning;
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
  why.clear();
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
