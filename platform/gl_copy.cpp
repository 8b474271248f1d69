#include "platform/gl_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/batchplan.h"
#include "platform/gl_api.h"
#include "platform/gl_canvas.h"
#include "platform/gl_context.h"
#include "platform/pixmap.h"

namespace mojo {

namespace {

uint64_t blits = 0;

// Texel numbers: x in red and blue's bits 0-2, y in green and bits 3-5, bit 6 set and bit 7
// clear, so a side may be up to 2048 texels and neither the white beneath the draw nor the
// black of rows the drawable does not have yet (a window just resized) reads as a texel.
constexpr int NUMBERED_SIDE = 2048;
constexpr uint32_t NUMBERED_MARK = 0x40;
constexpr uint32_t WHITE = 0xffffffff;
constexpr int SHAPES_KEPT = 4;

// What the draw gave the rectangle's pixels: texels by a column and a row each, texels off that
// pattern (the two triangles of an image's rectangle may part on a texel edge), or pixels that
// are no texel number (not drawn, so learnt again next time).
enum class Seen { ByColumnAndRow, OffPattern, NotDrawn };

// How the draw of one shape picks its texels: the texel column of each pixel column of the
// rectangle and the texel row of each pixel row, or else each pixel's texel (y * width + x);
// and the texture rows it reads.
struct Shape {
  struct Key {
    uint64_t serial = 0;
    uint32_t targetFbo = 0;
    Recti target;  // the target's rectangle in its framebuffer
    int texWidth = 0, texHeight = 0;
    GLVertex vertices[6];
    bool operator==(const Key& o) const {
      return serial == o.serial && targetFbo == o.targetFbo && target == o.target && texWidth == o.texWidth &&
             texHeight == o.texHeight && std::memcmp(vertices, o.vertices, sizeof vertices) == 0;
    }
  } key;
  Recti rect;
  Seen seen = Seen::NotDrawn;
  std::vector<int> columns, rows;
  std::vector<uint32_t> each;
  int firstRow = 0, rowCount = 0;
};

// The frame's staging texture and its framebuffer, the copy's size.
struct Staging {
  uint64_t serial = 0;
  GLuint texture = 0, fbo = 0;
  int width = 0, height = 0;
};

std::vector<Shape> shapes;  // latest first
Staging staging;
std::vector<uint32_t> texels, scaled;

bool WholeNumber(float v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e7f; }

// The rectangle of whole pixels the six vertices cover, each a corner of it and white.
bool UprightRect(const GLVertex* v, int width, int height, const Recti& clip, Recti& rect) {
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (int k = 0; k < 6; ++k) {
    if (v[k].color != WHITE || !WholeNumber(v[k].x) || !WholeNumber(v[k].y)) return false;
    x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
    y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
  }
  for (int k = 0; k < 6; ++k)
    if ((v[k].x != x0 && v[k].x != x1) || (v[k].y != y0 && v[k].y != y1)) return false;
  rect = Recti(int(x0), int(y0), int(x1), int(y1));
  auto within = [&rect](const Recti& r) {
    return rect.minX >= r.minX && rect.minY >= r.minY && rect.maxX <= r.maxX && rect.maxY <= r.maxY;
  };
  return !rect.Empty() && within(clip) && within(Recti(0, 0, width, height));
}

void SetScissor(Image* target, int height, const Recti& c) {
  if (target) glScissor(target->Rect().minX + c.minX, target->Rect().minY + c.minY, c.Width(), c.Height());
  else glScissor(c.minX, height - c.maxY, c.Width(), c.Height());
}

// Draws the run once more with a texture of texel numbers in place of its own and reads what
// each pixel took. The run is opaque and covers its rectangle, so it hides the numbers.
Seen Learn(Image* target, int height, const DrawRun& run, Shape& shape) {
  const int tw = shape.key.texWidth, th = shape.key.texHeight;
  auto number = [](int x, int y) {
    return uint32_t(x & 255) | uint32_t(y & 255) << 8 |
           (uint32_t((x >> 8) | (y >> 8) << 3) | NUMBERED_MARK) << 16 | 0xff000000u;
  };
  std::vector<uint32_t> numbers(size_t(tw) * size_t(th));
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) numbers[size_t(y) * size_t(tw) + size_t(x)] = number(x, y);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, numbers.data());

  const Recti& r = shape.rect;
  SetScissor(target, height, r);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDrawArrays(GL_TRIANGLES, run.firstVertex, run.vertexCount);
  const int w = r.Width(), h = r.Height();
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (target)
    glReadPixels(target->Rect().minX + r.minX, target->Rect().minY + r.minY, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
  else glReadPixels(r.minX, height - r.maxY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glDeleteTextures(1, &tex);
  SetScissor(target, height, run.clip);

  // The window's rows come bottom first.
  auto texel = [&](int x, int y, int& tx, int& ty) {
    const size_t row = size_t(target ? y : h - 1 - y);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(pixels.data() + row * size_t(w) + size_t(x));
    tx = p[0] | (p[2] & 7) << 8;
    ty = p[1] | (p[2] >> 3 & 7) << 8;
    return (p[2] & 0xc0) == NUMBERED_MARK && tx < tw && ty < th;
  };
  shape.columns.assign(size_t(w), 0);
  shape.rows.assign(size_t(h), 0);
  shape.each.clear();
  int tx = 0, ty = 0;
  for (int x = 0; x < w; ++x) {
    if (!texel(x, 0, tx, ty)) return Seen::NotDrawn;
    shape.columns[size_t(x)] = tx;
  }
  for (int y = 0; y < h; ++y) {
    if (!texel(0, y, tx, ty)) return Seen::NotDrawn;
    shape.rows[size_t(y)] = ty;
  }
  // Row by row against the pattern first: the whole read compared at memory speed.
  std::vector<uint32_t> expected(static_cast<size_t>(w));
  bool byColumnAndRow = true;
  for (int y = 0; y < h && byColumnAndRow; ++y) {
    for (int x = 0; x < w; ++x) expected[size_t(x)] = number(shape.columns[size_t(x)], shape.rows[size_t(y)]);
    const size_t row = size_t(target ? y : h - 1 - y);
    byColumnAndRow = std::memcmp(expected.data(), pixels.data() + row * size_t(w), size_t(w) * 4) == 0;
  }
  if (byColumnAndRow) {
    const auto [low, high] = std::minmax_element(shape.rows.begin(), shape.rows.end());
    shape.firstRow = *low;
    shape.rowCount = *high - *low + 1;
    return Seen::ByColumnAndRow;
  }
  Seen seen = Seen::ByColumnAndRow;
  int low = th, high = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!texel(x, y, tx, ty)) return Seen::NotDrawn;
      if (seen == Seen::ByColumnAndRow && (tx != shape.columns[size_t(x)] || ty != shape.rows[size_t(y)])) {
        seen = Seen::OffPattern;
        shape.each.resize(size_t(w) * size_t(h));
        for (int i = 0; i < y * w + x; ++i)
          shape.each[size_t(i)] = uint32_t(shape.rows[size_t(i / w)] * tw + shape.columns[size_t(i % w)]);
      }
      if (seen == Seen::OffPattern) shape.each[size_t(y) * size_t(w) + size_t(x)] = uint32_t(ty * tw + tx);
      low = std::min(low, ty), high = std::max(high, ty);
    }
  shape.firstRow = low;
  shape.rowCount = high - low + 1;
  return seen;
}

// The shape of the run, learnt when it comes again among the last few new ones (a window being
// resized draws its passing sizes the plain way, not each twice); a shape not drawn yet is not
// kept.
const Shape& ShapeOf(Image* target, int width, int height, const DrawRun& run, const GLVertex* v,
                     const Recti& rect, uint32_t targetFbo) {
  static Shape fresh;
  static std::vector<Shape::Key> seenOnce;  // latest last
  Shape::Key& key = fresh.key;
  key.serial = gl::Serial();
  key.targetFbo = targetFbo;
  key.target = target ? target->Rect() : Recti(0, 0, width, height);
  key.texWidth = run.textures[0]->Width();
  key.texHeight = run.textures[0]->Height();
  std::memcpy(key.vertices, v, sizeof key.vertices);
  fresh.rect = rect;
  for (size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i].key == key) {
      std::rotate(shapes.begin(), shapes.begin() + long(i), shapes.begin() + long(i) + 1);
      return shapes.front();
    }
  const auto once = std::find(seenOnce.begin(), seenOnce.end(), key);
  if (once == seenOnce.end()) {
    if (seenOnce.size() >= size_t(SHAPES_KEPT)) seenOnce.erase(seenOnce.begin());
    seenOnce.push_back(key);
    fresh.seen = Seen::NotDrawn;
    return fresh;
  }
  seenOnce.erase(once);
  fresh.seen = Learn(target, height, run, fresh);
  if (fresh.seen == Seen::NotDrawn) return fresh;
  if (shapes.size() >= size_t(SHAPES_KEPT)) shapes.pop_back();
  shapes.insert(shapes.begin(), fresh);
  return shapes.front();
}

// A texture in the window's own byte order (blue, green, red, alpha), so a blit of it to the
// window is a row copy.
bool StagingFor(int w, int h) {
  if (staging.serial != gl::Serial()) staging = Staging{};
  if (staging.texture && staging.width == w && staging.height == h) return staging.fbo != 0;
  if (!staging.texture) {
    staging.serial = gl::Serial();
    glGenTextures(1, &staging.texture);
    glGenFramebuffers(1, &staging.fbo);
  }
  glBindTexture(GL_TEXTURE_2D, staging.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, staging.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, staging.texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  staging.width = w;
  staging.height = h;
  if (!complete) {
    glDeleteFramebuffers(1, &staging.fbo);
    staging.fbo = 0;
  }
  return complete;
}

}  // namespace

uint64_t GLCopyBlits() { return blits; }

bool GLCopyRun(Image* target, int width, int height, const DrawRun& run, const GLVertex* v,
               uint32_t runTexture) {
  Texture* tex = run.textures[0];
  Recti rect;
  if (!run.copy || run.units != 1 || !tex || run.filters[0] != 0 || run.blend != BlendMode::Opaque ||
      run.vertexCount != 6 || tex->Width() > NUMBERED_SIDE || tex->Height() > NUMBERED_SIDE ||
      (tex->Flags() & (TextureFlags::WrapS | TextureFlags::WrapT)) ||
      !UprightRect(v, width, height, run.clip, rect))
    return false;
  const uint32_t targetFbo = target ? target->Texture()->GLFramebuffer() : 0;
  const Shape& shape = ShapeOf(target, width, height, run, v, rect, targetFbo);
  glBindTexture(GL_TEXTURE_2D, runTexture);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  if (shape.seen == Seen::NotDrawn) return false;
  const GLuint source = tex->GLFramebuffer();
  const int w = rect.Width(), h = rect.Height();
  const bool staged = source && StagingFor(w, h);
  glBindTexture(GL_TEXTURE_2D, runTexture);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  if (!staged) return false;

  // The texel rows the copy takes, in the staging texture's byte order.
  const int first = shape.firstRow, tw = tex->Width();
  texels.resize(size_t(tw) * size_t(shape.rowCount));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, first, tw, shape.rowCount, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());

  // Canvas row order: staging row 0 is the rectangle's top row.
  scaled.resize(size_t(w) * size_t(h));
  if (shape.seen == Seen::OffPattern) {
    const uint32_t skipped = uint32_t(first) * uint32_t(tw);
    for (size_t i = 0; i < scaled.size(); ++i) scaled[i] = texels[shape.each[i] - skipped];
  } else {
    for (int y = 0; y < h; ++y) {
      uint32_t* out = scaled.data() + size_t(y) * size_t(w);
      if (y > 0 && shape.rows[size_t(y)] == shape.rows[size_t(y) - 1]) {
        std::memcpy(out, out - w, size_t(w) * 4);
        continue;
      }
      const uint32_t* in = texels.data() + size_t(shape.rows[size_t(y)] - first) * size_t(tw);
      for (int x = 0; x < w; ++x) out[x] = in[shape.columns[size_t(x)]];
    }
  }
  glBindTexture(GL_TEXTURE_2D, staging.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, scaled.data());
  glBindTexture(GL_TEXTURE_2D, runTexture);

  // Framebuffer rows: an image's go down its texture from its origin, the window's go up.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, staging.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
  if (target) {
    const int ox = target->Rect().minX, oy = target->Rect().minY;
    glBlitFramebuffer(0, 0, w, h, ox + rect.minX, oy + rect.minY, ox + rect.maxX, oy + rect.maxY,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    glBlitFramebuffer(0, 0, w, h, rect.minX, height - rect.minY, rect.maxX, height - rect.maxY,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glEnable(GL_SCISSOR_TEST);
  ++blits;
  return true;
}

}  // namespace mojo
