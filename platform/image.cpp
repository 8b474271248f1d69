/*
 * Keeps pixels on the CPU until a draw needs them, then turns them into a GL texture and, for
 * render targets, a framebuffer. GLTexture does the work: it notices a changed context serial,
 * makes the object or uploads pending pixels, and GLFramebuffer goes through it first. An Image is
 * a rectangle of a shared Texture; whatever changes its rectangle, handle or texture must end in
 * Update, which works out the texture coordinates and vertices again.
 */
#include "platform/image.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gl_api.h"
#include "platform/gl_context.h"
#include "platform/pixmap.h"
#include "platform/strings.h"

namespace mojo {

// --- size limits -------------------------------------------------------------------------

int TextureMaxSide() {
  static int side = Pixmap::MAX_SIDE;
  static uint64_t serial = 0;
  if (!gl::Current()) return Pixmap::MAX_SIDE;
  // Asked of GL once per context, since the query answers for the current one; a reply of 0 falls
  // back to the pixmap limit.
  if (serial != gl::Serial()) {
    GLint n = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
    side = n > 0 ? std::min(int(n), Pixmap::MAX_SIDE) : Pixmap::MAX_SIDE;
    serial = gl::Serial();
  }
  return side;
}

bool TextureFits(int width, int height) {
  const int side = TextureMaxSide();
  return width >= 0 && height >= 0 && width <= side && height <= side &&
         uint64_t(width) * uint64_t(height) <= Pixmap::MAX_PIXELS;
}

Vec2i TextureFit(int width, int height) {
  const int side = TextureMaxSide();
  const int w = std::clamp(width, 0, side);
  int h = std::clamp(height, 0, side);
  // The width is kept and the height gives way; the division rounds down, so the product stays
  // within MAX_PIXELS.
  if (w > 0 && uint64_t(w) * uint64_t(h) > Pixmap::MAX_PIXELS) h = int(Pixmap::MAX_PIXELS / uint64_t(w));
  return {w, h};
}

// --- Texture -----------------------------------------------------------------------------

Texture::Texture(int width, int height, int flags)
    : width_(std::max(0, width)), height_(std::max(0, height)), flags_(flags) {}

Texture::Texture(const Pixmap& pixels, int flags)
    : width_(pixels.Width()),
      height_(pixels.Height()),
      flags_(flags),
      pending_(std::make_unique<Pixmap>(pixels)) {}

// Members initialise in the order the class declares them, so width_ and height_ must come before
// pending_, or they would be read from a pixmap already moved from.
Texture::Texture(Pixmap&& pixels, int flags)
    : width_(pixels.Width()),
      height_(pixels.Height()),
      flags_(flags),
      pending_(std::make_unique<Pixmap>(std::move(pixels))) {}

Texture::~Texture() { ReleaseGL(); }

void Texture::ReleaseGL() {
  // Names from another context are only forgotten: under the present one the same numbers may
  // belong to other objects.
  if (contextSerial_ != 0 && contextSerial_ == gl::Serial()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
  }
  tex_ = fbo_ = 0;
  contextSerial_ = 0;
}

void Texture::SetPixels(const Pixmap& pixels) {
  if (pixels.Width() != width_ || pixels.Height() != height_) {
    Print("Texture: pixel size " + std::to_string(pixels.Width()) + "x" + std::to_string(pixels.Height()) +
          " does not match " + std::to_string(width_) + "x" + std::to_string(height_));
    return;
  }
  // Nothing is uploaded here, so this needs no context; a second call before the next GLTexture
  // replaces the first.
  pending_ = std::make_unique<Pixmap>(pixels);
}

uint32_t Texture::GLTexture() {
  if (!gl::Current() || width_ <= 0 || height_ <= 0 || refused_) return 0;
  if (contextSerial_ != gl::Serial()) {
    // Made under a context that is gone: start again (pixels of render targets are lost).
    tex_ = fbo_ = 0;
    contextSerial_ = gl::Serial();
    glFilterState = -1;
  }
  if (!tex_) {
    // Checked when made: the limit changes only with the context, which makes it again.
    if (!TextureFits(width_, height_)) {
      refused_ = true;
      pending_.reset();
      Print("Texture: " + Str(width_) + "x" + Str(height_) + " is beyond the largest texture (" +
            Str(TextureMaxSide()) + " a side, " + Str(int64_t(Pixmap::MAX_PIXELS)) +
            " texels); it draws nothing");
      return 0;
    }
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint wrapS = (flags_ & TextureFlags::WrapS) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint wrapT = (flags_ & TextureFlags::WrapT) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // -1 matches none of the planned filter states 0, 1 and 2, so the next SetFilter sets both
    // filters.
    glFilterState = -1;
    if (pending_) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pending_->Data());
    } else {
      // Transparent black, uploaded in bands of rows from one small zero buffer.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // About 1 MiB a band: at 1024 texels wide a row takes 4096 bytes, giving 256 rows, so a
      // height of 600 goes up as 256, 256 and 88.
      const int rows = std::clamp(int((size_t(1) << 20) / (size_t(width_) * 4)), 1, height_);
      const std::vector<uint8_t> zero(size_t(width_) * size_t(rows) * 4, 0);
      for (int y = 0; y < height_; y += rows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, std::min(rows, height_ - y), GL_RGBA,
                        GL_UNSIGNED_BYTE, zero.data());
    }
    pending_.reset();
    mipsStale_ = (flags_ & TextureFlags::Mipmap) != 0;
  } else if (pending_) {
    // SetPixels has held the size equal, so the storage is reused and a framebuffer attached to
    // this texture stays valid.
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pending_->Data());
    pending_.reset();
    mipsStale_ = (flags_ & TextureFlags::Mipmap) != 0;
  }
  return tex_;
}

// GLSubmitBatch asks this before GLTexture, because making or uploading changes the binding on the
// active unit.
bool Texture::GLUpToDate() const { return tex_ && !pending_ && contextSerial_ == gl::Serial(); }

// Binds on the active unit, so the caller selects the unit first. Mipmaps are built only when a
// draw wants them, not at each upload.
void Texture::UpdateMipmaps() {
  if (!mipsStale_ || !(flags_ & TextureFlags::Mipmap) || !tex_) return;
  glBindTexture(GL_TEXTURE_2D, tex_);
  glGenerateMipmap(GL_TEXTURE_2D);
  mipsStale_ = false;
}

uint32_t Texture::GLFramebuffer() {
  // Must come first: it clears fbo_ when the context has changed, and uploads waiting pixels.
  uint32_t tex = GLTexture();
  if (!tex) return 0;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    // A newly made framebuffer is left bound, while a kept one is not bound at all, so callers
    // bind what they need themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      // Eight hex digits hold a 32-bit status; to_chars writes no terminator, hence the string
      // made from a range.
      char hex[8];
      const auto end = std::to_chars(hex, hex + sizeof hex, unsigned(status), 16).ptr;
      Print("Texture: framebuffer incomplete (0x" + std::string(hex, end) + ")");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &fbo_);
      fbo_ = 0;
    }
  }
  return fbo_;
}

// --- Image -------------------------------------------------------------------------------

Image::Image(int width, int height, int flags, mojo::Shader* shader)
    : texture_(std::make_shared<mojo::Texture>(width, height, flags)),
      rect_(0, 0, std::max(0, width), std::max(0, height)),
      shader_(shader) {
  Update();
}

// Works on a copy, as premultiplying would otherwise alter the caller's pixmap.
Image::Image(const Pixmap& pixels, int flags, mojo::Shader* shader) : Image(Pixmap(pixels), flags, shader) {}

Image::Image(Pixmap&& pixels, int flags, mojo::Shader* shader) : shader_(shader) {
  rect_ = Recti(0, 0, pixels.Width(), pixels.Height());
  // Alpha blending uses GL_ONE for the source, which expects colours already multiplied by alpha.
  pixels.PremultiplyAlpha();
  texture_ = std::make_shared<mojo::Texture>(std::move(pixels), flags);
  Update();
}

// The rectangle is relative to the source's own: (0, 0, 8, 8) of an image at (32, 16) becomes (32,
// 16, 40, 24) in the shared texture. Shader and blend carry over, the handle does not.
Image::Image(const Image& source, const Recti& rect)
    : texture_(source.texture_),
      rect_(rect.minX + source.rect_.minX, rect.minY + source.rect_.minY, rect.maxX + source.rect_.minX,
            rect.maxY + source.rect_.minY),
      shader_(source.shader_),
      blend_(source.blend_) {
  Update();
}

Image::Image(std::shared_ptr<mojo::Texture> texture, const Recti& rect, mojo::Shader* shader)
    : texture_(std::move(texture)), rect_(rect), shader_(shader) {
  Update();
}

std::shared_ptr<Image> Image::Load(const std::string& path, mojo::Shader* shader, int flags) {
  auto pm = Pixmap::Load(path);
  if (!pm) return nullptr;
  return std::make_shared<Image>(std::move(*pm), flags, shader);  // the decoded pixels are ours alone
}

void Image::Handle(const Vec2f& h) {
  handle_ = h;
  Update();
}

void Image::Update() {
  Vec2i ts = texture_->Size();
  // An empty texture gets the range 0 to 1 instead of a division by zero.
  if (ts.x > 0 && ts.y > 0)
    texCoords_ = Rectf(float(rect_.minX) / ts.x, float(rect_.minY) / ts.y, float(rect_.maxX) / ts.x,
                       float(rect_.maxY) / ts.y);
  else texCoords_ = Rectf(0, 0, 1, 1);
  float w = float(rect_.Width()), h = float(rect_.Height());
  // The handle is a fraction of the size: (0.5, 0.5) on a 40 by 20 image gives corners (-20, -10)
  // and (20, 10).
  vertices_ = Rectf(-handle_.x * w, -handle_.y * h, (1 - handle_.x) * w, (1 - handle_.y) * h);
}

// The pixmap must match the whole texture, not this rectangle, and images sharing the texture
// change too. No premultiplying happens here.
void Image::SetPixels(const Pixmap& pixels) { texture_->SetPixels(pixels); }

void Image::Discard() {
  // An empty texture rather than null, since other methods dereference texture_. Images sharing
  // the old one keep it alive.
  texture_ = std::make_shared<mojo::Texture>(0, 0, texture_->Flags());
  rect_ = Recti();
  Update();
}

}  // namespace mojo
