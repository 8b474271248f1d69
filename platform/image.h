// Textures and images. An Image is a rectangle of a Texture with a handle, a shader and a
// blend mode. The GL texture is only made when the image is first drawn (or drawn into),
// so images can be made, measured and batched without a GL context.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/types.h"

namespace mojo {

class Pixmap;
class Shader;

// Texture flags; the sums 12 (filter + mipmap) and 256 (dynamic) are the ones used.
struct TextureFlags {
  static constexpr int None = 0;
  static constexpr int WrapS = 1;
  static constexpr int WrapT = 2;
  static constexpr int Filter = 4;     // linear sampling (when the canvas allows filtering)
  static constexpr int Mipmap = 8;     // mipmapped minification
  static constexpr int Dynamic = 256;  // rendered into, or changed often; no pixel copy kept
  static constexpr int FilterMipmap = Filter | Mipmap;
};

// The largest texture made: no side beyond Pixmap::MAX_SIDE (nor what the current GL context
// takes) and no more than Pixmap::MAX_PIXELS texels, the pictures memory is meant to hold.
// A texture past it is refused with a message and draws nothing.
int TextureMaxSide();
bool TextureFits(int width, int height);
// The largest size within width x height that fits (each side at least 0): sides cut to the
// largest side, then the height to what the texel count leaves.
Vec2i TextureFit(int width, int height);

enum class BlendMode : int {
  Opaque = 0,
  Alpha = 1,  // premultiplied: src + dst * (1 - srcA)
  Additive = 2,
  Multiply = 3,
};

// Made through shared pointers (images share them), so a canvas batch can keep a texture
// it recorded alive until the batch is flushed.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // An empty texture (every texel transparent black) of the given size.
  Texture(int width, int height, int flags);
  // A texture holding the pixmap's pixels (copied; premultiply them first if needed).
  Texture(const Pixmap& pixels, int flags);
  // The same, taking the pixels over without a copy.
  Texture(Pixmap&& pixels, int flags);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2i Size() const { return {width_, height_}; }
  int Flags() const { return flags_; }

  // Replaces the texels (same size); uploaded at the next use.
  void SetPixels(const Pixmap& pixels);

  // GL side (platform only). The texture object, made and uploaded as needed.
  uint32_t GLTexture();
  // True when GLTexture() has nothing to make or upload (so it binds nothing).
  bool GLUpToDate() const;
  // The framebuffer object that renders into this texture, made on first call.
  uint32_t GLFramebuffer();
  // Marks the mipmaps stale after rendering into the texture.
  void RenderedInto() { mipsStale_ = true; }
  void UpdateMipmaps();
  // The filter state last set on the GL texture (to avoid redundant calls).
  int glFilterState = -1;

 private:
  void ReleaseGL();
  int width_, height_, flags_;
  std::unique_ptr<Pixmap> pending_;  // pixels waiting for upload
  uint32_t tex_ = 0, fbo_ = 0;
  uint64_t contextSerial_ = 0;
  bool mipsStale_ = false;
  bool refused_ = false;  // too large: said once, never made
};

class Image {
 public:
  // A render target: an empty w × h texture that a Canvas(image) draws into. Its pixels
  // stay from frame to frame; nothing clears it unless asked.
  Image(int width, int height, int flags = TextureFlags::Filter, mojo::Shader* shader = nullptr);
  // The image of a whole pixmap (copied and premultiplied).
  Image(const Pixmap& pixels, int flags = TextureFlags::Filter, mojo::Shader* shader = nullptr);
  // The same, premultiplying the pixels in place and keeping them for the upload.
  Image(Pixmap&& pixels, int flags = TextureFlags::Filter, mojo::Shader* shader = nullptr);
  // A rectangle of another image's texture (shares it).
  Image(const Image& source, const Recti& rect);
  Image(std::shared_ptr<mojo::Texture> texture, const Recti& rect, mojo::Shader* shader = nullptr);

  // A path or "asset::name". A failure prints a line and gives null. FilePath stays empty.
  static std::shared_ptr<Image> Load(const std::string& path, mojo::Shader* shader = nullptr,
                                     int flags = TextureFlags::FilterMipmap);

  int Width() const { return rect_.Width(); }
  int Height() const { return rect_.Height(); }
  // The source rectangle within the texture, in texels.
  const Recti& Rect() const { return rect_; }
  mojo::Texture* Texture() const { return texture_.get(); }
  const std::shared_ptr<mojo::Texture>& SharedTexture() const { return texture_; }
  Vec2i TextureSize() const { return texture_->Size(); }
  // Rect divided by the texture size: s0, t0, s1, t1.
  const Rectf& TexCoords() const { return texCoords_; }
  // The quad relative to the handle.
  const Rectf& Vertices() const { return vertices_; }

  // The handle as a fraction of the size; (0, 0) is the top-left corner.
  Vec2f Handle() const { return handle_; }
  void Handle(const Vec2f& h);

  // The shader used to draw the image; null means the canvas's default shader.
  mojo::Shader* Shader() const { return shader_; }
  void Shader(mojo::Shader* s) { shader_ = s; }
  // The material is what the batch keys on besides the shader: the texture.
  mojo::Texture* Material() const { return texture_.get(); }
  mojo::BlendMode BlendMode() const { return blend_; }
  void BlendMode(mojo::BlendMode b) { blend_ = b; }
  int Flags() const { return texture_->Flags(); }

  const std::string& FilePath() const { return filePath_; }
  void FilePath(const std::string& p) { filePath_ = p; }

  // Replaces the texels of the whole texture (size must match).
  void SetPixels(const Pixmap& pixels);
  // Frees the texture now (the image draws nothing afterwards); images sharing it keep it.
  void Discard();

 private:
  void Update();
  std::shared_ptr<mojo::Texture> texture_;
  Recti rect_;
  Rectf texCoords_, vertices_;
  Vec2f handle_;
  mojo::Shader* shader_ = nullptr;
  mojo::BlendMode blend_ = mojo::BlendMode::Alpha;
  std::string filePath_;
};

}  // namespace mojo
