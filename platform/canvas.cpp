/*
 * Records drawing calls as transformed, premultiplied vertices and a list of draw ops, then hands
 * both to the batch planner and GL when flushed. Primitives, images and text go through AddDrawOp,
 * which reserves vertex slots under the current blend, filter and clip, and then AddVertex, which
 * fills those slots in order. A caller must therefore announce its exact primitive count before
 * writing vertices. Flush plans, counts and submits the batch, and then empties it; CopyPixmap and
 * a batch about to outgrow its limit trigger it too. Matrix, colour and viewport changes affect
 * only what is recorded afterwards.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/batchplan.h"
#include "platform/font.h"
#include "platform/gl_canvas.h"
#include "platform/gl_context.h"
#include "platform/maths.h"
#include "platform/pixmap.h"
#include "platform/shader.h"
#include "platform/strings.h"

namespace mojo {

const double Pi180 = Pi / 180.0;
double Lerp(double a, double b, double t) { return (1.0 - t) * a + b * t; }
double Slerp(double a, double b, double t) { return (1.0 - t) * a + b * t; }
float RadianToDegrees(float r) { return float(double(r) / Pi180); }
float DegreesToRadian(float d) { return float(double(d) * Pi180); }

namespace {

uint32_t ToByte(float v) { return ChannelByte(v); }

// Rectangles that do not meet give an empty result, never a negative size: x spans 0..10 and
// 20..30 first give min 20 and max 10, and max is then raised to 20.
Recti Intersect(const Recti& a, const Recti& b) {
  Recti r(std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
          std::min(a.maxY, b.maxY));
  if (r.maxX < r.minX) r.maxX = r.minX;
  if (r.maxY < r.minY) r.maxY = r.minY;
  return r;
}

// Shared by every canvas and read when a batch is planned, not when it is recorded, so switching
// it also changes how ops already waiting in a batch are drawn.
bool joinDraws = true;

// Rounds to the nearest integer, halves away from zero.
float RoundHalfAway(float v) { return float(std::round(double(v))); }

}  // namespace

// Without a target the size keeps its member defaults. Resize then derives viewport and clip from
// the size, and Repack derives the packed colour, so both must run before anything is recorded.
Canvas::Canvas(std::shared_ptr<Image> target)
    : target_(std::move(target)), plan_(std::make_unique<BatchPlan>()) {
  if (target_) {
    width_ = target_->Width();
    height_ = target_->Height();
  }
  Resize(width_, height_);
  Repack();
}

Canvas::Canvas(int width, int height) : plan_(std::make_unique<BatchPlan>()) {
  Resize(width, height);
  Repack();
}

// Defined here because destroying plan_ needs the complete BatchPlan type, which the canvas header
// cannot include: batchplan.h itself includes canvas.h.
Canvas::~Canvas() = default;

// Negative sizes become 0. The viewport goes back to the whole canvas, so a caller with its own
// viewport must set it again afterwards. Ops already recorded keep the clip they were recorded
// with.
void Canvas::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  Viewport(Recti(0, 0, width_, height_));
}

// Packs the colour premultiplied, red in the lowest byte and alpha in the highest. Colour (1, 0.5,
// 0, 1) with alpha_ 0.5 is packed from the channels 0.5, 0.25, 0 and 0.5. It must run after each
// change of color_ or alpha_, since vertices take packed_ alone.
void Canvas::Repack() {
  float a = color_.a * alpha_;
  packed_ = ToByte(color_.r * a) | ToByte(color_.g * a) << 8 | ToByte(color_.b * a) << 16 | ToByte(a) << 24;
}

void Canvas::Color(const mojo::Color& c) {
  color_ = c;
  Repack();
}

void Canvas::Alpha(float a) {
  alpha_ = a;
  Repack();
}

// Bypasses color_ and alpha_, so the value lasts only until the next Color or Alpha call repacks.
// Each channel must be within 0..255, as a larger one would spill into its neighbour's bits, and
// nothing is premultiplied here.
void Canvas::SetCol(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  packed_ = r | g << 8 | b << 16 | a << 24;
}

std::shared_ptr<mojo::Font> Canvas::Font() const {
  if (font_) return font_;
  return mojo::Font::Default();
}

// The viewport is kept uncut because its corner is the drawing origin; only the clip is limited to
// the canvas. A viewport from x = -10 to 50 clips to 0..50, yet drawing at x = 0 still lands at
// -10.
void Canvas::Viewport(const Recti& r) {
  viewport_ = r;
  clip_ = Intersect(r, Recti(0, 0, width_, height_));
}

// --- matrix ------------------------------------------------------------------------------

void Canvas::Transform(const AffineMat3f& b) {
  // Multiplies the new matrix on the right, so the latest transform acts on points first: after
  // Translate(10, 0) and Scale(2, 2), x = 1 becomes 2 * 1 + 10 = 12. The old matrix is copied
  // because its entries are still needed while m_ is overwritten.
  AffineMat3f a = m_;
  m_.ix = a.ix * b.ix + a.jx * b.iy;
  m_.iy = a.iy * b.ix + a.jy * b.iy;
  m_.jx = a.ix * b.jx + a.jx * b.jy;
  m_.jy = a.iy * b.jx + a.jy * b.jy;
  m_.tx = a.ix * b.tx + a.jx * b.ty + a.tx;
  m_.ty = a.iy * b.tx + a.jy * b.ty + a.ty;
}

void Canvas::Translate(float tx, float ty) { Transform({1, 0, 0, 1, tx, ty}); }
void Canvas::Scale(float sx, float sy) { Transform({sx, 0, 0, sy, 0, 0}); }
// Takes radians; a positive angle turns the x axis towards the y axis.
void Canvas::Rotate(float r) {
  float c = std::cos(r), s = std::sin(r);
  Transform({c, s, -s, c, 0, 0});
}

// Gives target pixels. The viewport corner is added after the matrix, so scaling and rotation
// never move the viewport itself.
Vec2f Canvas::TransformPoint(float x, float y) const {
  return {m_.ix * x + m_.jx * y + m_.tx + float(viewport_.minX),
          m_.iy * x + m_.jy * y + m_.ty + float(viewport_.minY)};
}

// --- batch -------------------------------------------------------------------------------

void Canvas::AddDrawOp(Shader* shader, Texture* material, mojo::BlendMode blend, int primSize, int count) {
  // A refused op leaves the write index at the end of the vertices, so the AddVertex calls that
  // follow it are dropped instead of overwriting earlier ones.
  if (count <= 0 || primSize < 1 || primSize > 4) {
    writeIndex_ = vertices_.size();
    return;
  }
  if (!shader || recordingCopy_) shader = Shader::Default();
  if (recordingCopy_) blend = BlendMode::Opaque;
  size_t n = size_t(primSize) * size_t(count);
  // Flushing comes before the merge test and before the texture is held, because a flush empties
  // the ops and the held textures. A single op larger than the limit is still recorded whole, in a
  // batch of its own.
  if (!vertices_.empty() && vertices_.size() + n > size_t(MAX_VERTICES)) Flush();
  if (!ops_.empty()) {
    DrawOp& last = ops_.back();
    // Every state that the op carries must match before it can be extended. Line width counts only
    // for lines, and a copy op is never merged, so that it stays a single op for the planner.
    bool sameKey = last.primSize == primSize && last.shader == shader && last.material == material &&
                   last.blend == blend && last.filter == filtering_ && last.clip == clip_ &&
                   (primSize != 2 || last.lineWidth == lineWidth_) && !last.copy && !recordingCopy_;
    // The last op can grow only if its vertices end where the new ones begin: an op of 2 quads
    // starting at vertex 6 must meet a vertex count of 6 + 2 * 4 = 14.
    if (sameKey && size_t(last.firstVertex) + size_t(last.count) * size_t(primSize) == vertices_.size()) {
      last.count += count;
      writeIndex_ = vertices_.size();
      vertices_.resize(vertices_.size() + n);
      return;
    }
  }
  // Ops keep raw texture pointers, so a shared reference is held until the batch is discarded.
  // Comparing with the last held texture only avoids runs of duplicates; others may repeat
  // harmlessly. A texture not owned by a shared_ptr yields no reference, and its owner must keep
  // it alive until the flush.
  if (material && (heldTextures_.empty() || heldTextures_.back().get() != material)) {
    if (auto held = material->weak_from_this().lock()) heldTextures_.push_back(std::move(held));
  }
  DrawOp op;
  op.shader = shader;
  op.material = material;
  op.blend = blend;
  op.primSize = primSize;
  op.firstVertex = int(vertices_.size());
  op.count = count;
  op.filter = filtering_;
  op.lineWidth = lineWidth_;
  op.clip = clip_;
  op.copy = recordingCopy_;
  ops_.push_back(op);
  writeIndex_ = vertices_.size();
  vertices_.resize(vertices_.size() + n);
}

void Canvas::AddVertex(float x, float y, float s, float t) { AddVertex(x, y, s, t, packed_); }

// Writes the next slot reserved by AddDrawOp and ignores vertices beyond the reservation.
// Positions are transformed now, so restoring the matrix after a draw does not disturb what was
// recorded.
void Canvas::AddVertex(float x, float y, float s, float t, uint32_t packed) {
  if (writeIndex_ >= vertices_.size()) return;
  Vertex2f& v = vertices_[writeIndex_++];
  Vec2f p = TransformPoint(x, y);
  v.x = p.x;
  v.y = p.y;
  v.s = s;
  v.t = t;
  v.tx = tangent_.x;
  v.ty = tangent_.y;
  v.color = packed;
}

void Canvas::DiscardBatch() {
  vertices_.clear();
  ops_.clear();
  heldTextures_.clear();
  writeIndex_ = 0;
}

// Planning and counting happen even without a GL context; only the submission depends on one. The
// batch is discarded last because the plan refers to textures that heldTextures_ keeps alive.
void Canvas::Flush() {
  if (ops_.empty()) {
    DiscardBatch();
    return;
  }
  PlanBatch(vertices_, ops_, GLBatchUnits(), joinDraws, *plan_);
  drawCalls_ += plan_->Draws();
  ++flushCount_;
  if (gl::Current()) GLSubmitBatch(target_.get(), width_, height_, *plan_);
  DiscardBatch();
}

// Plans into a local object, so neither the pending batch nor the counters change. Each call costs
// a full planning pass over the recorded ops.
int Canvas::BatchDrawCalls() const {
  BatchPlan plan;
  PlanBatch(vertices_, ops_, GLBatchUnits(), joinDraws, plan);
  return plan.Draws();
}

void Canvas::JoinDraws(bool on) { joinDraws = on; }

void Canvas::Clear(const mojo::Color& c) {
  DrawOp op;
  op.primSize = 0;
  op.firstVertex = int(vertices_.size());
  op.count = 0;
  op.clip = clip_;
  // Premultiplied like vertex colours, but by the given colour's own alpha only; alpha_ plays no
  // part.
  op.clearColor = mojo::Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
  // Everything recorded before a clear of the whole target is hidden by it.
  if (clip_ == Recti(0, 0, width_, height_)) DiscardBatch();
  // Taken again because the discard may just have emptied the vertices, which would leave the
  // earlier index pointing past the end.
  op.firstVertex = int(vertices_.size());
  ops_.push_back(op);
  writeIndex_ = vertices_.size();
}

// Flushes first so that pending drawing is in the target when it is read. The pixmap has the size
// of the requested rectangle, while only the part on the canvas is read; the rectangle's corner is
// passed along so those pixels can be placed relative to it.
std::shared_ptr<Pixmap> Canvas::CopyPixmap(const Recti& r) {
  Flush();
  if (!gl::Current()) {
    Print("CopyPixmap: no GL context");
    return nullptr;
  }
  Recti rr = Intersect(r, Recti(0, 0, width_, height_));
  auto pm = std::make_shared<Pixmap>(std::max(0, r.Width()), std::max(0, r.Height()));
  if (rr.Empty()) return pm;
  GLReadPixels(target_.get(), height_, rr, r.minX, r.minY, *pm);
  // The target holds premultiplied colour; a pixmap keeps it straight, as a file does.
  pm->UnpremultiplyAlpha();
  return pm;
}

// --- primitives --------------------------------------------------------------------------

void Canvas::DrawPoint(float x, float y) {
  AddDrawOp(nullptr, nullptr, blend_, 1, 1);
  AddVertex(x, y, 0, 0);
}

void Canvas::DrawLine(float x0, float y0, float x1, float y1) {
  AddDrawOp(nullptr, nullptr, blend_, 2, 1);
  AddVertex(x0, y0, 0, 0);
  AddVertex(x1, y1, 0, 0);
}

void Canvas::DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  AddDrawOp(nullptr, nullptr, blend_, 3, 1);
  AddVertex(x0, y0, 0, 0);
  AddVertex(x1, y1, 0, 0);
  AddVertex(x2, y2, 0, 0);
}

// Corners must follow the outline: the planner splits a quad into triangles 0, 1, 2 and 0, 2, 3.
void Canvas::DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  AddDrawOp(nullptr, nullptr, blend_, 4, 1);
  AddVertex(x0, y0, 0, 0);
  AddVertex(x1, y1, 1, 0);
  AddVertex(x2, y2, 1, 1);
  AddVertex(x3, y3, 0, 1);
}

void Canvas::DrawRect(float x, float y, float w, float h) {
  DrawQuad(x, y, x + w, y, x + w, y + h, x, y + h);
}
void Canvas::DrawRect(const Rectf& r) { DrawRect(r.minX, r.minY, r.Width(), r.Height()); }

// `c` holds four x, y pairs in outline order, matched to the texture corners (s0, t0), (s1, t0),
// (s1, t1) and (s0, t1). The image is dereferenced unchecked, so callers test for null first.
void Canvas::ImageQuad(Shader* shader, Image* image, const float* c, float s0, float t0, float s1, float t1) {
  AddDrawOp(shader, image->Material(), image->BlendMode(), 4, 1);
  AddVertex(c[0], c[1], s0, t0);
  AddVertex(c[2], c[3], s1, t0);
  AddVertex(c[4], c[5], s1, t1);
  AddVertex(c[6], c[7], s0, t1);
}

void Canvas::DrawRect(float x, float y, float w, float h, Image* image) {
  if (!image) return;
  const Rectf& tc = image->TexCoords();
  float c[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
  ImageQuad(image->Shader(), image, c, tc.minX, tc.minY, tc.maxX, tc.maxY);
}

void Canvas::DrawRect(const Rectf& r, Image* image) {
  DrawRect(r.minX, r.minY, r.Width(), r.Height(), image);
}

// The flag makes AddDrawOp force the default shader and opaque blending, and white leaves the
// texels untinted. The packed colour is saved and put back directly rather than by Repack, which
// would lose a colour given through SetCol.
void Canvas::DrawRectCopy(float x, float y, float w, float h, Image* image) {
  const uint32_t packed = packed_;
  packed_ = 0xffffffff;
  recordingCopy_ = true;
  DrawRect(x, y, w, h, image);
  recordingCopy_ = false;
  packed_ = packed;
}

void Canvas::DrawRect(float x, float y, float w, float h, Image* image, float sx, float sy, float sw,
                      float sh) {
  if (!image) return;
  Vec2i ts = image->TextureSize();
  if (ts.x <= 0 || ts.y <= 0) return;
  // The source is given in the image's own pixels, so the image's place in its texture is added
  // before dividing. For an image at x = 32 in a texture 128 wide, sx = 16 and sw = 16 give s from
  // 48 / 128 = 0.375 to 64 / 128 = 0.5.
  float ox = float(image->Rect().minX), oy = float(image->Rect().minY);
  float c[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
  ImageQuad(image->Shader(), image, c, (ox + sx) / ts.x, (oy + sy) / ts.y, (ox + sx + sw) / ts.x,
            (oy + sy + sh) / ts.y);
}

void Canvas::DrawRect(const Rectf& r, Image* image, const Recti& src) {
  DrawRect(r.minX, r.minY, r.Width(), r.Height(), image, float(src.minX), float(src.minY), float(src.Width()),
           float(src.Height()));
}

void Canvas::DrawRect(float x, float y, float w, float h, Image* image, Shader* shader) {
  if (!shader) DrawRect(Rectf(x, y, x + w, y + h), image);
  else DrawRect(Rectf(x, y, x + w, y + h), image, shader);
}

void Canvas::DrawRect(const Rectf& r, Image* image, Shader* shader) {
  if (!image) return;
  if (!shader) {
    DrawRect(r, image);
    return;
  }
  const Rectf& tc = image->TexCoords();
  float c[8] = {r.minX, r.minY, r.maxX, r.minY, r.maxX, r.maxY, r.minX, r.maxY};
  ImageQuad(shader, image, c, tc.minX, tc.minY, tc.maxX, tc.maxY);
}

// Drawn as separate triangles around the centre, one per unit of rx + ry, kept within 12 and 256:
// radii of 50 and 50 give 100. Each triangle starts at the previous rim point, so neighbours share
// an exact edge and leave no gap.
void Canvas::DrawEllipse(float cx, float cy, float rx, float ry) {
  float extent = std::fabs(rx) + std::fabs(ry);
  int segs = std::clamp(Trunc(extent), 12, 256);
  AddDrawOp(nullptr, nullptr, blend_, 3, segs);
  const double step = TwoPi / segs;
  float px = cx + rx, py = cy;
  for (int i = 1; i <= segs; ++i) {
    float nx = cx + rx * float(std::cos(step * i)), ny = cy + ry * float(std::sin(step * i));
    AddVertex(cx, cy, 0, 0);
    AddVertex(px, py, 0, 0);
    AddVertex(nx, ny, 0, 0);
    px = nx;
    py = ny;
  }
}

void Canvas::DrawOval(float x, float y, float w, float h) {
  DrawEllipse(x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f);
}
void Canvas::DrawCircle(float cx, float cy, float r) { DrawEllipse(cx, cy, r, r); }

void Canvas::DrawPoly(const std::vector<float>& xy) { DrawPoly(xy.data(), int(xy.size() / 2)); }

void Canvas::DrawPoly(const float* xy, int n) {
  if (!xy || n < 3) return;
  // Ear clipping, so that concave outlines fill correctly without a stencil buffer.
  std::vector<int> idx(n);
  // Sums twice the signed area; only its sign matters, as it tells which way the outline winds.
  // The unit square (0,0), (1,0), (1,1), (0,1) gives 2, and its reverse gives -2. A sum of zero
  // draws nothing.
  double area = 0;
  for (int i = 0; i < n; ++i) {
    idx[i] = i;
    int j = (i + 1) % n;
    area += double(xy[i * 2]) * xy[j * 2 + 1] - double(xy[j * 2]) * xy[i * 2 + 1];
  }
  if (area == 0) return;
  const double sign = area > 0 ? 1 : -1;
  // Multiplying by the winding sign makes a convex corner positive for outlines given in either
  // direction.
  auto cross = [&](int a, int b, int c) {
    double ax = xy[a * 2], ay = xy[a * 2 + 1];
    return ((xy[b * 2] - ax) * (xy[c * 2 + 1] - ay) - (xy[b * 2 + 1] - ay) * (xy[c * 2] - ax)) * sign;
  };
  // Points on an edge count as inside, so a triangle that merely touches another outline vertex is
  // refused as an ear.
  auto inside = [&](int p, int a, int b, int c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
  };
  std::vector<int> tris;
  tris.reserve(size_t(n - 2) * 3);
  // Each turn of the loop removes one vertex or stops, so this bound is never reached by clipping.
  // It matters as the starting value for large outlines, which makes the loop not run at all.
  const long long maxTurns = (long long)n * n;
  long long guard = 0;
  // Ear clipping costs n^3 at worst; outlines beyond a few thousand points are fanned.
  if (n > 4096) guard = maxTurns;
  while (idx.size() > 3 && guard < maxTurns) {
    ++guard;
    bool clipped = false;
    int m = int(idx.size());
    for (int i = 0; i < m; ++i) {
      int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      if (cross(a, b, c) <= 0) continue;  // reflex or flat
      bool ear = true;
      for (int k = 0; k < m && ear; ++k) {
        int p = idx[k];
        if (p == a || p == b || p == c) continue;
        if (inside(p, a, b, c)) ear = false;
      }
      if (!ear) continue;
      // An ear is a convex corner with no other remaining vertex in its triangle. Its middle
      // vertex is removed and the search restarts, because the two neighbours now form different
      // corners.
      tris.insert(tris.end(), {a, b, c});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: fan out the rest
  }
  // Fans whatever is left, which after full clipping is one last triangle. Either way the total is
  // n - 2: five points give two ears and one final triangle.
  for (size_t i = 1; i + 1 < idx.size(); ++i) tris.insert(tris.end(), {idx[0], idx[i], idx[i + 1]});
  AddDrawOp(nullptr, nullptr, blend_, 3, int(tris.size() / 3));
  for (int i : tris) AddVertex(xy[i * 2], xy[i * 2 + 1], 0, 0);
}

void Canvas::DrawImage(Image* image, float x, float y) {
  if (!image) return;
  const Rectf& v = image->Vertices();
  DrawRect(x + v.minX, y + v.minY, v.Width(), v.Height(), image);
}

void Canvas::DrawImage(Image* image, float x, float y, float rz) { DrawImage(image, x, y, rz, 1, 1); }

// Because the latest transform acts first, the image is scaled, then rotated about its handle,
// then moved to (x, y).
void Canvas::DrawImage(Image* image, float x, float y, float rz, float sx, float sy) {
  if (!image) return;
  AffineMat3f saved = m_;
  Translate(x, y);
  Rotate(rz);
  Scale(sx, sy);
  DrawImage(image, 0, 0);
  m_ = saved;
}

void Canvas::DrawText(const std::string& text, float x, float y, float hx, float hy) {
  DrawTextRuns(text, x, y, TextMode::Normal, hx, hy);
}

// Cuts the text into runs of glyphs on the same page and records each run as one op of quads,
// while the pen moves on across runs. Text is read byte by byte, so each byte is one glyph code
// from 0 to 255.
void Canvas::DrawTextRuns(const std::string& text, float x, float y, TextMode mode, float a, float b) {
  if (text.empty()) return;
  std::shared_ptr<mojo::Font> font = Font();
  if (!font) return;
  switch (mode) {
    // Here a and b are fractions of the text size: 0.5 and 0.5 centre the unscaled text on (x, y).
    // Size mode instead shifts by the full unscaled width and height, and VerticalSize by nothing,
    // as both use a and b as scales.
    case TextMode::Normal:
    case TextMode::Vertical:
    case TextMode::Bold:
      x -= font->TextWidth(text) * a;
      y -= font->Height() * b;
      break;
    case TextMode::Size:
      x -= font->TextWidth(text);
      y -= font->Height();
      break;
    case TextMode::VerticalSize: break;
  }
  // In Bold mode the weight travels in the anchor arguments' place; see DrawTextBold.
  const size_t n = text.size();
  auto code = [&](size_t i) { return int(static_cast<unsigned char>(text[i])); };
  Image* page = font->GetGlyphPage(code(0));
  if (!page) page = font->GetGlyphPage(0);
  int prev = 0;
  size_t i = 0;
  while (i < n) {
    size_t j = i;
    while (j < n) {
      Image* p = font->GetGlyphPage(code(j));
      // A glyph without a page does not end the run; it is drawn with the current page.
      if (p && p != page) break;
      ++j;
    }
    Image* cur = page;
    // Reserves one quad per glyph, so each glyph below must write exactly four vertices. Without a
    // page nothing is recorded, but the pen still advances.
    if (cur) AddDrawOp(cur->Shader(), cur->Material(), cur->BlendMode(), 4, int(j - i));
    Vec2i ts = cur ? cur->TextureSize() : Vec2i(1, 1);
    float ox = cur ? float(cur->Rect().minX) : 0, oy = cur ? float(cur->Rect().minY) : 0;
    for (size_t k = i; k < j; ++k) {
      int c = code(k);
      x += font->GetKerning(prev, c);
      const Glyph& g = font->GetGlyph(c);
      // Only the quad is rounded to whole units; the pen keeps its fraction, so rounding errors do
      // not build up along the line.
      float gx = RoundHalfAway(x + g.offset.x), gy = RoundHalfAway(y + g.offset.y);
      float w = float(g.rect.Width()), h = float(g.rect.Height());
      float x0 = gx, y0 = gy, x1 = gx + w, y1 = gy + h;
      switch (mode) {
        case TextMode::VerticalSize:  // a = scaleY, b = scaleX
          x1 = gx + w * b;
          y1 = gy + h * a;
          break;
        case TextMode::Size:  // a = scaleX, b = scaleY
          x1 = gx + w * a;
          y1 = gy + h * b;
          break;
        // The weight comes from boldWeight_, which DrawTextBold sets beforehand. A weight of 10
        // pushes every side out by 1 while the texture span stays the same, so the glyph is
        // stretched and its advance is unchanged.
        case TextMode::Bold: {
          float d = boldWeight_ / 10.0f;
          x0 -= d;
          y0 -= d;
          x1 += d;
          y1 += d;
          break;
        }
        default: break;
      }
      if (cur) {
        float s0 = (g.rect.minX + ox) / ts.x, t0 = (g.rect.minY + oy) / ts.y;
        float s1 = (g.rect.maxX + ox) / ts.x, t1 = (g.rect.maxY + oy) / ts.y;
        AddVertex(x0, y0, s0, t0);
        AddVertex(x1, y0, s1, t0);
        AddVertex(x1, y1, s1, t1);
        AddVertex(x0, y1, s0, t1);
      }
      switch (mode) {
        // Vertical modes step down by the glyph's width, not its height or advance.
        case TextMode::Vertical: y += w; break;
        case TextMode::VerticalSize: y += w * a; break;
        case TextMode::Size: x += g.advance * a; break;
        default: x += g.advance; break;
      }
      prev = c;
    }
    if (j < n) page = font->GetGlyphPage(code(j));
    i = j;
  }
}

// --- drawing additions -------------------------------------------------------------------

namespace {
// DrawImageQuad's inset of the texture coordinates, on every side: this fraction of the
// picture, but at most this fraction of one of its pixels (the two meet at 300 pixels).
constexpr double IMAGE_QUAD_INSET = 0.0015;
constexpr double IMAGE_QUAD_INSET_PIXELS = 0.45;
}  // namespace

// The source corners are in pixels of the picture, divided by its own size without its offset in
// the texture. The inset pulls all sides inwards: a picture 100 wide uses 0.0015, or 0.15 of a
// pixel, while one 900 wide is limited to 0.45 / 900 = 0.0005, or 0.45 of a pixel.
void Canvas::DrawImageQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                           Image* image, int sx0, int sy0, int sx1, int sy1) {
  if (!image || image->Width() <= 0 || image->Height() <= 0) return;
  float rw = 1.0f / float(image->Width()), rh = 1.0f / float(image->Height());
  float c[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
  // The inset is a fixed fraction of the picture, but never so much of a pixel that a cell
  // drawn 1:1 loses its edge pixels (on a picture wider or taller than about 300 pixels).
  const double ix = std::min(IMAGE_QUAD_INSET, IMAGE_QUAD_INSET_PIXELS * double(rw));
  const double iy = std::min(IMAGE_QUAD_INSET, IMAGE_QUAD_INSET_PIXELS * double(rh));
  ImageQuad(image->Shader(), image, c, float(sx0 * double(rw) + ix), float(sy0 * double(rh) + iy),
            float(sx1 * double(rw) - ix), float(sy1 * double(rh) - iy));
}

// Like DrawImageQuad but without the inset, so the texture span ends exactly on the given pixel
// edges.
void Canvas::DrawImageQuadPure(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                               Image* image, int sx0, int sy0, int sx1, int sy1) {
  if (!image || image->Width() <= 0 || image->Height() <= 0) return;
  float w = float(image->Width()), h = float(image->Height());
  float c[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
  ImageQuad(image->Shader(), image, c, float(sx0) / w, float(sy0) / h, float(sx1) / w, float(sy1) / h);
}

// The last four numbers are two source corners, not a corner and a size, and the image's offset in
// its texture is added to both.
void Canvas::DrawImageRect(float x0, float y0, float x1, float y1, Image* image, int sx0, int sy0, int sx1,
                           int sy1) {
  if (!image) return;
  Vec2i ts = image->TextureSize();
  if (ts.x <= 0 || ts.y <= 0) return;
  float ox = float(image->Rect().minX), oy = float(image->Rect().minY);
  float c[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  ImageQuad(image->Shader(), image, c, (sx0 + ox) / ts.x, (sy0 + oy) / ts.y, (sx1 + ox) / ts.x,
            (sy1 + oy) / ts.y);
}

// Spans the whole texture from 0 to 1 and ignores the image's own texture coordinates.
void Canvas::DrawQuadImage(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                           Image* image) {
  if (!image) return;
  float c[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
  ImageQuad(image->Shader(), image, c, 0, 0, 1, 1);
}

namespace {
// The texture span of one icon of a horizontal strip; false when nothing is to be drawn
// (a negative count, and a count of 0, which would divide by zero; an empty picture, such
// as a discarded one, whose holder may still count the icons it had).
bool IconSpan(const Image& image, int iconIndex, int iconCount, float& s0, float& s1) {
  if (iconCount <= 0 || image.Width() <= 0 || image.Height() <= 0) return false;
  const Rectf& tc = image.TexCoords();
  // Icons share the strip equally: with coordinates 0..1 and 4 icons, index 2 spans 0.5 to 0.75.
  // The index is not checked, so the caller must keep it below the count and not negative.
  double w = (double(tc.maxX) - tc.minX) / iconCount;
  double a = tc.minX + iconIndex * w;
  s0 = float(a);
  s1 = float(a + w);
  return true;
}
}  // namespace

void Canvas::DrawQuadImageIcon(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                               Image* image, int iconIndex, int iconCount) {
  float s0, s1;
  if (!image || !IconSpan(*image, iconIndex, iconCount, s0, s1)) return;
  float c[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
  ImageQuad(image->Shader(), image, c, s0, image->TexCoords().minY, s1, image->TexCoords().maxY);
}

// `center` acts as a switch: zero places the icon by the strip's handle, and any other value puts
// the icon's middle at (x, y). For vertices from -64 to 64 and 4 icons, one icon covers -64..-32;
// centring adds 48, giving x - 16 to x + 16.
void Canvas::DrawImageIcon(Image* image, float x, float y, int iconIndex, int iconCount, float center) {
  float s0, s1;
  if (!image || !IconSpan(*image, iconIndex, iconCount, s0, s1)) return;
  Rectf v = image->Vertices();
  v.maxX = v.minX + (v.maxX - v.minX) / iconCount;
  float dx = x, dy = y;
  if (center != 0) {
    dx = x - (v.minX + v.maxX) / 2;
    dy = y - (v.minY + v.maxY) / 2;
  }
  float l = v.minX + dx, t = v.minY + dy, r = v.maxX + dx, b = v.maxY + dy;
  float c[8] = {l, t, r, t, r, b, l, b};
  ImageQuad(image->Shader(), image, c, s0, image->TexCoords().minY, s1, image->TexCoords().maxY);
}

void Canvas::DrawImageIcon(Image* image, float x, float y, int iconIndex, int iconCount, float scaleX,
                           float scaleY) {
  AffineMat3f saved = m_;
  Translate(x, y);
  Scale(scaleX, scaleY);
  Rotate(0);
  DrawImageIcon(image, 0, 0, iconIndex, iconCount, 0.0f);
  m_ = saved;
}

// Rotation acts before scaling, unlike in DrawImage, so unequal scales skew a turned icon. The
// angle is also passed on as `center`: a nonzero rotation turns the icon about its middle, while
// zero places it by the handle.
void Canvas::DrawImageIconRotate(Image* image, float x, float y, int iconIndex, int iconCount, float rotation,
                                 float scaleX, float scaleY) {
  if (iconCount < 0) return;
  AffineMat3f saved = m_;
  Translate(x, y);
  Scale(scaleX, scaleY);
  Rotate(rotation);
  DrawImageIcon(image, 0, 0, iconIndex, iconCount, rotation);
  m_ = saved;
}

void Canvas::DrawImageIconSize(Image* image, float x, float y, int w, int h, int iconIndex, int iconCount) {
  float s0, s1;
  if (!image || !IconSpan(*image, iconIndex, iconCount, s0, s1)) return;
  const Rectf& v = image->Vertices();
  // The far corner is measured from (x, y) itself and only the near one moves with the handle, so
  // the icon is exactly w by h when the image's vertices start at 0.
  float c[8] = {v.minX + x, v.minY + y, x + w, v.minY + y, x + w, y + h, v.minX + x, y + h};
  ImageQuad(image->Shader(), image, c, s0, image->TexCoords().minY, s1, image->TexCoords().maxY);
}

void Canvas::DrawTextV(const std::string& text, float x, float y, float handleX, float handleY) {
  DrawTextRuns(text, x, y, TextMode::Vertical, handleX, handleY);
}

void Canvas::DrawTextVSize(const std::string& text, float x, float y, float scaleY, float scaleX) {
  DrawTextRuns(text, x, y, TextMode::VerticalSize, scaleY, scaleX);
}

void Canvas::DrawTextSize(const std::string& text, float x, float y, float scaleX, float scaleY) {
  DrawTextRuns(text, x, y, TextMode::Size, scaleX, scaleY);
}

void Canvas::DrawTextBold(const std::string& text, float x, float y, float weight, float handleX,
                          float handleY) {
  boldWeight_ = weight;
  DrawTextRuns(text, x, y, TextMode::Bold, handleX, handleY);
}

// Thickens by drawing the text twice, one unit apart, and leaves boldWeight_ alone.
void Canvas::DrawTextBold(const std::string& text, float x, float y) {
  if (text.empty()) return;
  DrawText(text, x, y, 0, 0);
  DrawText(text, x + 1, y, 0, 0);
}

void Canvas::DrawFrame(float x, float y, float w, float h) {
  float x1 = x + w - 1, y1 = y + h - 1;
  DrawLine(x, y, x1, y);
  DrawLine(x1, y, x1, y1);
  DrawLine(x, y1, x1, y1);
  DrawLine(x, y, x, y1);
  // A line stops short of its end pixel, and the other corners are covered as the start of some
  // line. In a 4 by 3 frame at the origin, only pixel (3, 2) is left for this point.
  DrawPoint(x1, y1);
}

void Canvas::DrawGrid(float x, float y, float w, float h, float step) {
  float x1 = x + w - 1, y1 = y + h - 1;
  // Lines are counted first: a step so small that the grid would need more lines than any
  // target has pixels draws no inner lines rather than looping for ever.
  auto count = [&](float from, float to) -> long {
    if (step == 0 || !std::isfinite(step)) return 0;
    // Counts both ends: a width of 33 with step 16 gives floor(32 / 16) + 1 = 3 lines, at 0, 16
    // and 32. The negated test below also turns away a NaN. Too many lines return -1, which drops
    // the inner lines of both directions.
    double n = std::floor((double(to) - from) / step) + 1;
    if (!(n >= 1)) return 0;
    return n > 65536 ? -1 : long(n);
  };
  long nx = count(x, x1), ny = count(y, y1);
  if (nx >= 0 && ny >= 0) {
    for (long k = 0; k < nx; ++k) DrawLine(x + k * step, y, x + k * step, y1);
    for (long k = 0; k < ny; ++k) DrawLine(x, y + k * step, x1, y + k * step);
  }
  // The right and bottom edges are drawn separately, since the last step need not land on them.
  DrawLine(x, y1, x1, y1);
  DrawLine(x1, y, x1, y1);
}

}  // namespace mojo
