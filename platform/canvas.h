// The 2-D canvas: a current transform, a packed premultiplied colour, a font and a batch
// of draw ops built in plain memory. Only Flush talks to GL, so everything up to it can be
// inspected by tests without a context.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/types.h"

namespace mojo {

struct BatchPlan;
class Font;
class ImageSlice;
class Pixmap;
class Shader;

// One vertex of the batch: position after the matrix and the viewport origin, texture
// coordinates, tangent and the packed colour (red bits 0-7, green 8-15, blue 16-23, alpha 24-31).
struct Vertex2f {
  float x = 0, y = 0;
  float s = 0, t = 0;
  float tx = 0, ty = 0;
  uint32_t color = 0;
};

// A run of primitives that share shader, material, blend mode, primitive size, line width,
// the filtering switch and the clip. primSize 0 is a clear of the clip with clearColor.
struct DrawOp {
  Shader* shader = nullptr;     // null: the default shader
  Texture* material = nullptr;  // null: untextured (white)
  BlendMode blend = BlendMode::Alpha;
  int primSize = 4;  // 1 point, 2 line, 3 triangle, 4 quad
  int firstVertex = 0;
  int count = 0;        // primitives
  bool filter = true;   // the canvas's filtering switch when recorded
  float lineWidth = 1;  // lines only
  Recti clip;           // in target pixels
  Color clearColor;     // primSize 0 only
  bool copy = false;    // DrawRectCopy: a run of its own, which GL may write by a blit
};

struct AffineMat3f {
  float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;
  constexpr bool operator==(const AffineMat3f&) const = default;
};

// Graphics-module numeric helpers.
extern const double Pi180;  // pi / 180
double Lerp(double a, double b, double t);
double Slerp(double a, double b, double t);
float RadianToDegrees(float r);
float DegreesToRadian(float d);

class Canvas {
 public:
  // A canvas drawing into an image (a persistent render target: never cleared by itself).
  explicit Canvas(std::shared_ptr<Image> target);
  // A canvas drawing into the current GL window (made by Window).
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Image* TargetImage() const { return target_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Window canvases follow their drawable size.
  void Resize(int width, int height);

  // --- state -------------------------------------------------------------------------
  // Colour and alpha store the packed colour premultiplied: (r·A, g·A, b·A, A), A = a·alpha.
  void Color(const mojo::Color& c);
  mojo::Color Color() const { return color_; }
  void Alpha(float a);
  float Alpha() const { return alpha_; }
  // The packed colour exactly as passed: r | g << 8 | b << 16 | a << 24 (no premultiply,
  // no masking). Color and Alpha getters are unchanged.
  void SetCol(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
  uint32_t PackedColor() const { return packed_; }
  void PackedColor(uint32_t p) { packed_ = p; }

  void Tangent(const Vec2f& t) { tangent_ = t; }
  Vec2f Tangent() const { return tangent_; }
  void LineWidth(float w) { lineWidth_ = w; }
  float LineWidth() const { return lineWidth_; }
  void BlendMode(mojo::BlendMode b) { blend_ = b; }
  mojo::BlendMode BlendMode() const { return blend_; }
  // With filtering off every texture samples nearest, whatever its own flags say.
  void TextureFilteringEnabled(bool on) { filtering_ = on; }
  bool TextureFilteringEnabled() const { return filtering_; }

  // The current font; the default font when none was set.
  void Font(std::shared_ptr<mojo::Font> f) { font_ = std::move(f); }
  std::shared_ptr<mojo::Font> Font() const;

  // The viewport, in target pixels and absolute (not relative to an earlier one): drawing
  // is moved to its origin and clipped to it.
  void Viewport(const Recti& r);
  Recti Viewport() const { return viewport_; }
  // The clip actually used: the viewport within the target.
  Recti Clip() const { return clip_; }

  // --- matrix ------------------------------------------------------------------------
  AffineMat3f Matrix() const { return m_; }
  void Matrix(const AffineMat3f& m) { m_ = m; }
  void ClearMatrix() { m_ = AffineMat3f{}; }
  void Translate(float tx, float ty);
  void Scale(float sx, float sy);
  void Rotate(float radians);            // positive turns x towards y (clockwise on screen)
  void Transform(const AffineMat3f& m);  // current = current × m
  Vec2f TransformPoint(float x, float y) const;

  // --- batch -------------------------------------------------------------------------
  // Reserves count primitives of primSize vertices, extending the last op when its key
  // matches (flushing first when the buffer is full). Fill them with AddVertex.
  void AddDrawOp(Shader* shader, Texture* material, mojo::BlendMode blend, int primSize, int count);
  // Writes the next reserved vertex: (x, y) through the matrix, with tangent and colour.
  void AddVertex(float x, float y, float s, float t);
  // The same with an explicit packed colour.
  void AddVertex(float x, float y, float s, float t, uint32_t packed);

  const std::vector<Vertex2f>& Vertices() const { return vertices_; }
  const std::vector<DrawOp>& DrawOps() const { return ops_; }
  static constexpr int MAX_VERTICES = 65536;

  // Hands the batch to GL (when a context exists) and empties it. An image target holds
  // what was drawn afterwards. Every texture the batch records is held until then, so an
  // image released between its draw and the flush is still drawn.
  void Flush();
  // Throws the batch away unseen.
  void DiscardBatch();
  // Counters for tests: flushes that had work, and the GL draws their batches cost.
  int FlushCount() const { return flushCount_; }
  int DrawCallCount() const { return drawCalls_; }
  void ResetCounters() { flushCount_ = drawCalls_ = 0; }
  // The GL draws the batch recorded so far will cost when flushed.
  int BatchDrawCalls() const;
  // Off: every op is a GL draw of its own (for measuring what joining gains).
  static void JoinDraws(bool on);

  // Clears the clip rectangle to the colour (recorded in order with the drawing).
  void Clear(const mojo::Color& c);

  // Flushes, then reads target pixels (in target coordinates, top row first) back, with
  // straight alpha like a loaded picture, so a save writes what was drawn. Null when there
  // is no GL context.
  std::shared_ptr<Pixmap> CopyPixmap(const Recti& r);
  std::shared_ptr<Pixmap> CopyPixmap(int x, int y, int w, int h) {
    return CopyPixmap(Recti(x, y, x + w, y + h));
  }

  // --- primitives --------------------------------------------------------------------
  // A point fills the pixel [x, x+1) × [y, y+1); a line runs between pixel centres and
  // need not cover its end pixel.
  void DrawPoint(float x, float y);
  void DrawLine(float x0, float y0, float x1, float y1);
  void DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2);
  void DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
  // Filled; a negative width or height draws leftwards or upwards.
  void DrawRect(float x, float y, float w, float h);
  void DrawRect(const Rectf& r);
  // The image stretched over the rectangle, tinted by the colour.
  void DrawRect(float x, float y, float w, float h, Image* image);
  void DrawRect(const Rectf& r, Image* image);
  // A source rectangle of the image (in its own pixels) stretched over the rectangle.
  void DrawRect(float x, float y, float w, float h, Image* image, float sx, float sy, float sw, float sh);
  void DrawRect(const Rectf& r, Image* image, const Recti& src);
  // With a shader; a null shader is the image's own.
  void DrawRect(float x, float y, float w, float h, Image* image, Shader* shader);
  void DrawRect(const Rectf& r, Image* image, Shader* shader);
  // The image's texels over the rectangle as they are: DrawRect of the image in white, unblended,
  // whatever the colour and the image's blend. Sampled nearest on an upright rectangle of whole
  // pixels (no turn), GL writes it by a blit of a copy scaled on the CPU, which takes each
  // pixel's texel from the draw itself (gl_copy.cpp); pixels come out as the draw gives them.
  void DrawRectCopy(float x, float y, float w, float h, Image* image);
  // Filled ellipse inside the rectangle, and a filled circle.
  void DrawOval(float x, float y, float w, float h);
  void DrawEllipse(float cx, float cy, float rx, float ry);
  void DrawCircle(float cx, float cy, float r);
  // Filled polygon of x, y pairs; concave outlines are triangulated, not fanned.
  void DrawPoly(const std::vector<float>& xy);
  void DrawPoly(const float* xy, int pointCount);
  // The image placed by its handle, optionally turned and scaled about it.
  void DrawImage(Image* image, float x, float y);
  void DrawImage(Image* image, float x, float y, float rz);
  void DrawImage(Image* image, float x, float y, float rz, float sx, float sy);
  // Text in the current font; (hx, hy) is the handle as a fraction of width and line height.
  void DrawText(const std::string& text, float x, float y, float hx = 0, float hy = 0);

  // --- drawing additions -------------------------------------------------------------
  // Corners x0,y0 .. x3,y3 in the order top-left, top-right, bottom-right, bottom-left of
  // the source; swapping corners mirrors or turns the picture.
  void DrawImageQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                     Image* image, int sx0, int sy0, int sx1, int sy1);
  void DrawImageQuadPure(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                         Image* image, int sx0, int sy0, int sx1, int sy1);
  void DrawImageRect(float x0, float y0, float x1, float y1, Image* image, int sx0, int sy0, int sx1,
                     int sy1);
  void DrawQuadImage(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                     Image* image);
  void DrawQuadImageIcon(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                         Image* image, int iconIndex, int iconCount);
  // One slice of one frame of a sprite-stack sheet (imageslice.h) by the quad rule, with the
  // slice's texture rectangle; nothing for a null sheet, a slice out of range or an empty one.
  void DrawQuadImageSlice(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                          const ImageSlice* imageSlice, int slice, int frame);
  void DrawImageIcon(Image* image, float x, float y, int iconIndex, int iconCount, float center);
  void DrawImageIcon(Image* image, float x, float y, int iconIndex, int iconCount, float scaleX,
                     float scaleY);
  void DrawImageIconRotate(Image* image, float x, float y, int iconIndex, int iconCount, float rotation,
                           float scaleX, float scaleY);
  void DrawImageIconSize(Image* image, float x, float y, int w, int h, int iconIndex, int iconCount);
  void DrawTextV(const std::string& text, float x, float y, float handleX = 0, float handleY = 0);
  void DrawTextVSize(const std::string& text, float x, float y, float scaleY, float scaleX);
  void DrawTextSize(const std::string& text, float x, float y, float scaleX, float scaleY);
  void DrawTextBold(const std::string& text, float x, float y, float weight, float handleX, float handleY);
  void DrawTextBold(const std::string& text, float x, float y);
  void DrawFrame(float x, float y, float w, float h);
  void DrawGrid(float x, float y, float w, float h, float step);

 private:
  enum class TextMode { Normal, Vertical, VerticalSize, Size, Bold };
  void DrawTextRuns(const std::string& text, float x, float y, TextMode mode, float a, float b);
  void ImageQuad(Shader* shader, Image* image, const float* corners, float s0, float t0, float s1, float t1);
  void Repack();
  void EnsureGL();

  std::shared_ptr<Image> target_;
  int width_ = 0, height_ = 0;
  mojo::Color color_{1, 1, 1, 1};
  float alpha_ = 1;
  uint32_t packed_ = 0xffffffff;
  Vec2f tangent_{1, 0};
  float lineWidth_ = 1;
  mojo::BlendMode blend_ = mojo::BlendMode::Alpha;
  bool filtering_ = true;
  std::shared_ptr<mojo::Font> font_;
  Recti viewport_, clip_;
  AffineMat3f m_;

  std::vector<Vertex2f> vertices_;
  std::vector<DrawOp> ops_;
  std::vector<std::shared_ptr<Texture>> heldTextures_;  // the batch's textures, until flushed
  std::unique_ptr<BatchPlan> plan_;                     // reused from flush to flush
  size_t writeIndex_ = 0;                               // next vertex AddVertex fills
  bool recordingCopy_ = false;                          // the op AddDrawOp starts is a copy
  float boldWeight_ = 0;
  int flushCount_ = 0, drawCalls_ = 0;
};

}  // namespace mojo
