#include "platform/gl_canvas.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gl_api.h"
#include "platform/gl_context.h"
#include "platform/pixmap.h"
#include "platform/shader.h"

namespace mojo {

namespace {

GLuint WhiteTexture() {
  static GLuint tex = 0;
  static uint64_t serial = 0;
  if (serial != gl::Serial() || !tex) {
    serial = gl::Serial();
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  return tex;
}

void SetBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      return;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      return;
    case BlendMode::Multiply:
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
      return;
  }
}

// Filter state: 0 nearest, 1 linear, 2 linear with mipmaps.
void SetFilter(Texture* tex, bool canvasFiltering) {
  int flags = tex->Flags();
  int want = 0;
  if (canvasFiltering && (flags & TextureFlags::Filter)) want = (flags & TextureFlags::Mipmap) ? 2 : 1;
  if (want == 2) tex->UpdateMipmaps();
  if (tex->glFilterState == want) return;
  tex->glFilterState = want;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, want == 2 ? GL_LINEAR_MIPMAP_LINEAR : want ? GL_LINEAR : GL_NEAREST);
}

void Push(std::vector<Vertex2f>& out, const Vertex2f& v, float x, float y) {
  Vertex2f w = v;
  w.x = x;
  w.y = y;
  out.push_back(w);
}

// Turns one op's primitives into triangles in target pixels.
void Expand(const std::vector<Vertex2f>& in, const DrawOp& op, std::vector<Vertex2f>& out) {
  const Vertex2f* v = in.data() + op.firstVertex;
  for (int i = 0; i < op.count; ++i) {
    switch (op.primSize) {
      case 1: {  // the pixel [x, x+1) × [y, y+1)
        const Vertex2f& p = v[i];
        Push(out, p, p.x, p.y);
        Push(out, p, p.x + 1, p.y);
        Push(out, p, p.x + 1, p.y + 1);
        Push(out, p, p.x, p.y);
        Push(out, p, p.x + 1, p.y + 1);
        Push(out, p, p.x, p.y + 1);
        break;
      }
      case 2: {  // between pixel centres, pulled back a little so ties at the end pixel go one way
        const Vertex2f& a = v[i * 2];
        const Vertex2f& b = v[i * 2 + 1];
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0) break;
        dx /= len;
        dy /= len;
        const float eps = 1.0f / 64;
        float ax = a.x + 0.5f - dx * eps, ay = a.y + 0.5f - dy * eps;
        float bx = b.x + 0.5f - dx * eps, by = b.y + 0.5f - dy * eps;
        float hw = op.lineWidth * 0.5f;
        float nx = -dy * hw, ny = dx * hw;
        Push(out, a, ax + nx, ay + ny);
        Push(out, b, bx + nx, by + ny);
        Push(out, b, bx - nx, by - ny);
        Push(out, a, ax + nx, ay + ny);
        Push(out, b, bx - nx, by - ny);
        Push(out, a, ax - nx, ay - ny);
        break;
      }
      case 3:
        for (int k = 0; k < 3; ++k) out.push_back(v[i * 3 + k]);
        break;
      case 4: {
        const Vertex2f* q = v + i * 4;
        out.push_back(q[0]);
        out.push_back(q[1]);
        out.push_back(q[2]);
        out.push_back(q[0]);
        out.push_back(q[2]);
        out.push_back(q[3]);
        break;
      }
      default:
        break;
    }
  }
}

// Binds the framebuffer of an off-screen image (or the window's, for null) and gives the
// image's origin inside its texture; false when the image has no framebuffer.
bool BindTarget(Image* target, int& ox, int& oy) {
  GLuint fbo = 0;
  if (target) {
    fbo = target->Texture()->GLFramebuffer();
    if (!fbo) return false;
    ox = target->Rect().minX;
    oy = target->Rect().minY;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  return true;
}
}  // namespace

void GLSubmitBatch(Image* target, int width, int height, const std::vector<Vertex2f>& vertices,
                   const std::vector<DrawOp>& ops) {
  if (width <= 0 || height <= 0) return;
  int ox = 0, oy = 0;
  if (!BindTarget(target, ox, oy)) return;
  glViewport(ox, oy, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);

  // Off-screen targets keep canvas row 0 at texture row 0, so that they sample upright;
  // the window's framebuffer has row 0 at the bottom.
  float sy = target ? 2.0f / height : -2.0f / height;
  float ty = target ? -1.0f : 1.0f;
  const float matrix[16] = {2.0f / width, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, ty, 0, 1};

  std::vector<Vertex2f> tris;
  tris.reserve(vertices.size() * 3 / 2 + 16);
  for (const DrawOp& op : ops) {
    Recti c = op.clip;
    if (target)
      glScissor(ox + c.minX, oy + c.minY, c.Width(), c.Height());
    else
      glScissor(c.minX, height - c.maxY, c.Width(), c.Height());
    if (op.primSize == 0) {
      glClearColor(op.clearColor.r, op.clearColor.g, op.clearColor.b, op.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT);
      continue;
    }
    if (c.Empty() || op.count <= 0) continue;
    tris.clear();
    Expand(vertices, op, tris);
    if (tris.empty()) continue;

    Shader* shader = op.shader ? op.shader : Shader::Default();
    GLuint program = shader->GLProgram();
    if (!program) program = Shader::Default()->GLProgram();
    if (!program) return;
    glUseProgram(program);
    GLint um = glGetUniformLocation(program, "u_Matrix");
    if (um >= 0) glUniformMatrix4fv(um, 1, GL_FALSE, matrix);
    GLint ut = glGetUniformLocation(program, "u_Texture0");
    if (ut >= 0) glUniform1i(ut, 0);

    GLuint tex = op.material ? op.material->GLTexture() : 0;
    if (op.material && !tex) continue;  // a discarded or empty texture draws nothing
    if (tex) {
      glBindTexture(GL_TEXTURE_2D, tex);
      SetFilter(op.material, op.filter);
    } else {
      glBindTexture(GL_TEXTURE_2D, WhiteTexture());
    }
    SetBlend(op.blend);

    const char* base = reinterpret_cast<const char*>(tris.data());
    const GLsizei stride = sizeof(Vertex2f);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex2f, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex2f, s));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex2f, tx));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex2f, color));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(tris.size()));
  }
  for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
  glDisable(GL_SCISSOR_TEST);
  if (target) {
    target->Texture()->RenderedInto();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GLReadPixels(Image* target, int height, const Recti& rr, int originX, int originY, Pixmap& pm) {
  int ox = 0, oy = 0;
  if (!BindTarget(target, ox, oy)) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  int w = rr.Width(), h = rr.Height();
  std::vector<uint8_t> buf(size_t(w) * size_t(h) * 4);
  if (target)
    glReadPixels(ox + rr.minX, oy + rr.minY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
  else
    glReadPixels(rr.minX, height - rr.maxY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
  for (int row = 0; row < h; ++row) {
    int src = target ? row : h - 1 - row;
    std::memcpy(pm.PixelPtr(rr.minX - originX, rr.minY - originY + row), buf.data() + size_t(src) * w * 4,
                size_t(w) * 4);
  }
  if (target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace mojo
