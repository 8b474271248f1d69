#include "platform/gl_canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gl_api.h"
#include "platform/gl_context.h"
#include "platform/gl_copy.h"
#include "platform/pixmap.h"
#include "platform/shader.h"

namespace mojo {

namespace {

uint64_t drawCalls = 0;

// A GL object name that belongs to one context: made again under a new one.
struct PerContext {
  GLuint name = 0;
  uint64_t serial = 0;
  bool Valid() const { return name && serial == gl::Serial(); }
};

GLuint WhiteTexture() {
  static PerContext tex;
  if (!tex.Valid()) {
    tex.serial = gl::Serial();
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &tex.name);
    glBindTexture(GL_TEXTURE_2D, tex.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  return tex.name;
}

GLuint VertexBuffer() {
  static PerContext vbo;
  if (!vbo.Valid()) {
    vbo.serial = gl::Serial();
    glGenBuffers(1, &vbo.name);
  }
  return vbo.name;
}

// The default shader reading n texture units, each vertex naming its unit (n >= 2; one unit
// is the default shader itself). Its arithmetic is the default shader's, so a texel comes
// out the same whichever unit it was read from.
std::string MultiTextureShaderText(int n) {
  std::string text = "//@vertex" + Shader::CanvasVertexSource(true) + "//@fragment\n";
  for (int k = 0; k < n; ++k) text += "uniform sampler2D u_Texture" + std::to_string(k) + ";\n";
  text +=
      "varying vec2 v_TexCoord0;\nvarying vec4 v_Color;\nvarying float v_Unit;\nvoid main() {\n  vec4 "
      "texel;\n";
  for (int k = 0; k < n; ++k) {
    const std::string sample = "texel = texture2D(u_Texture" + std::to_string(k) + ", v_TexCoord0);\n";
    if (k == 0) text += "  if (v_Unit < 0.5) " + sample;
    else if (k + 1 < n) text += "  else if (v_Unit < " + std::to_string(k) + ".5) " + sample;
    else text += "  else " + sample;
  }
  text += "  gl_FragColor = texel * v_Color;\n}\n";
  return text;
}

// The program for a default-shader run of `units` textures: the default shader for one,
// else the multi-texture variant of exactly that many units (software GL samples every
// unit of the variant at every pixel, so a unit more costs a texture read more).
Shader* DefaultFamily(int units) {
  if (units <= 1) return Shader::Default();
  units = std::min(units, BATCH_TEXTURE_UNITS);
  static std::shared_ptr<Shader> variants[BATCH_TEXTURE_UNITS + 1];  // live for the whole program
  if (!variants[units])
    variants[units] = Shader::FromText("multitexture" + std::to_string(units), MultiTextureShaderText(units));
  return variants[units].get();
}

void SetBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Opaque: glDisable(GL_BLEND); return;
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

// Sets the texture's filter to the planned state (the texture bound on the active unit).
void SetFilter(Texture* tex, int want) {
  if (want == 2) tex->UpdateMipmaps();
  if (tex->glFilterState == want) return;
  tex->glFilterState = want;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  want == 2 ? GL_LINEAR_MIPMAP_LINEAR
                  : want    ? GL_LINEAR
                            : GL_NEAREST);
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

// The GL state of one submission, so that each change is made only where the batch changes.
struct SubmitState {
  GLuint program = 0;
  int blend = -1;
  Recti scissor{-1, -1, -1, -1};
  GLuint bound[BATCH_TEXTURE_UNITS] = {};
  int active = 0;

  void Active(int unit) {
    if (active == unit) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    active = unit;
  }
};
}  // namespace

uint64_t GLDrawCalls() { return drawCalls; }

int GLBatchUnits() {
  static int units = 0;
  static uint64_t serial = 0;
  if (!gl::Current()) return BATCH_TEXTURE_UNITS;
  if (serial != gl::Serial()) {
    GLint n = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &n);
    units = std::clamp(int(n), 1, BATCH_TEXTURE_UNITS);
    serial = gl::Serial();
  }
  return units;
}

void GLSubmitBatch(Image* target, int width, int height, const BatchPlan& plan) {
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

  glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.vertices.size() * sizeof(GLVertex)), plan.vertices.data(),
               GL_STREAM_DRAW);
  const GLsizei stride = sizeof(GLVertex);
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  for (unsigned a = 0; a < ATTRIB_COUNT; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GLVertex, x)));
  glVertexAttribPointer(ATTRIB_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GLVertex, s)));
  glVertexAttribPointer(ATTRIB_TANGENT, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GLVertex, tx)));
  glVertexAttribPointer(ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GLVertex, color)));
  glVertexAttribPointer(ATTRIB_UNIT, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(GLVertex, unit)));

  const GLuint white = WhiteTexture();
  SubmitState st;
  for (const DrawRun& run : plan.runs) {
    const Recti& c = run.clip;
    if (c != st.scissor) {
      if (target) glScissor(ox + c.minX, oy + c.minY, c.Width(), c.Height());
      else glScissor(c.minX, height - c.maxY, c.Width(), c.Height());
      st.scissor = c;
    }
    if (run.clear) {
      glClearColor(run.clearColor.r, run.clearColor.g, run.clearColor.b, run.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT);
      continue;
    }

    Shader* shader = run.shader == Shader::Default() ? DefaultFamily(run.units) : run.shader;
    GLuint program = shader ? shader->GLProgram() : 0;
    if (!program) {
      shader = Shader::Default();
      program = shader->GLProgram();
    }
    if (!program) break;

    // Making or uploading a texture binds it on the active unit.
    GLuint names[BATCH_TEXTURE_UNITS];
    for (int k = 0; k < run.units; ++k) {
      Texture* tex = run.textures[k];
      if (tex && !tex->GLUpToDate()) st.bound[st.active] = 0;
      names[k] = tex ? tex->GLTexture() : white;
    }
    for (int k = 0; k < run.units; ++k) {
      Texture* tex = run.textures[k];
      if (st.bound[k] != names[k]) {
        st.Active(k);
        glBindTexture(GL_TEXTURE_2D, names[k]);
        st.bound[k] = names[k];
      }
      if (tex && (tex->glFilterState != run.filters[k] || run.filters[k] == 2)) {
        st.Active(k);
        SetFilter(tex, run.filters[k]);
      }
    }

    if (program != st.program) {
      glUseProgram(program);
      st.program = program;
    }
    shader->GLSetMatrix(matrix);
    if (int(run.blend) != st.blend) {
      SetBlend(run.blend);
      st.blend = int(run.blend);
    }
    if (run.copy) {
      st.Active(0);
      if (GLCopyRun(target, width, height, run, plan.vertices.data() + run.firstVertex, names[0])) {
        ++drawCalls;
        continue;
      }
    }
    glDrawArrays(GL_TRIANGLES, run.firstVertex, run.vertexCount);
    ++drawCalls;
  }
  for (unsigned a = 0; a < ATTRIB_COUNT; ++a) glDisableVertexAttribArray(a);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_SCISSOR_TEST);
  if (target) {
    target->Texture()->RenderedInto();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GLReadPixels(Image* target, int height, const Recti& rr, int originX, int originY, Pixmap& pm) {
  // A pixmap that could not be made its asked size (one past the largest) takes no rows.
  if (rr.minX < originX || rr.minY < originY || rr.maxX - originX > pm.Width() ||
      rr.maxY - originY > pm.Height())
    return;
  int ox = 0, oy = 0;
  if (!BindTarget(target, ox, oy)) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  int w = rr.Width(), h = rr.Height();
  std::vector<uint8_t> buf(size_t(w) * size_t(h) * 4);
  if (target) glReadPixels(ox + rr.minX, oy + rr.minY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
  else glReadPixels(rr.minX, height - rr.maxY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
  for (int row = 0; row < h; ++row) {
    int src = target ? row : h - 1 - row;
    std::memcpy(pm.PixelPtr(rr.minX - originX, rr.minY - originY + row), buf.data() + size_t(src) * w * 4,
                size_t(w) * 4);
  }
  if (target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace mojo
