/*
 * Turns the text of a shader file, or the built-in sources, into a linked OpenGL program. Load
 * passes the file's text to FromText, which splits it into two sections and builds a Shader;
 * GLProgram then compiles, links and assigns the samplers on first use. The outcome, good or bad,
 * is kept until the context serial changes, so a broken program is not compiled again at each
 * draw. GLSetMatrix relies on the location GLProgram looked up.
 */
#include "platform/shader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/gl_api.h"
#include "platform/gl_context.h"
#include "platform/strings.h"

namespace mojo {

namespace {

const char* kDefaultFragment = R"(
uniform sampler2D u_Texture0;
varying vec2 v_TexCoord0;
varying vec4 v_Color;
void main() {
  gl_FragColor = texture2D(u_Texture0, v_TexCoord0) * v_Color;
}
)";

// The sections may come in either order, and text before the first tag is dropped. Each starts
// right after its tag and ends at the other tag or the end of the text: with //@vertex at 0 and
// //@fragment at 50, the vertex section is the 41 characters from 9.
bool SplitSections(const std::string& text, std::string& vertex, std::string& fragment) {
  const std::string vTag = "//@vertex", fTag = "//@fragment";
  size_t v = text.find(vTag), f = text.find(fTag);
  if (v == std::string::npos || f == std::string::npos) return false;
  if (v < f) {
    vertex = text.substr(v + vTag.size(), f - v - vTag.size());
    fragment = text.substr(f + fTag.size());
  } else {
    fragment = text.substr(f + fTag.size(), v - f - fTag.size());
    vertex = text.substr(v + vTag.size());
  }
  return true;
}

// Hands the source to the compiler; the status is read once both stages are in.
GLuint StartCompile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  // Our shader files may name their own version; the default is GLSL 1.20.
  const std::string full = source.find("#version") == std::string::npos ? "#version 120\n" + source : source;
  const char* src = full.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

bool Compiled(GLuint s, GLenum kind, const std::string& name) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {0};
  glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
  Print("Shader " + name + ": " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
        " program does not compile: " + log);
  return false;
}

}  // namespace

// The text carries no #version line, so StartCompile puts 120 in front of it, a version that still
// knows attribute and varying.
std::string Shader::CanvasVertexSource(bool withUnit) {
  const std::string unit = withUnit ? "attribute float a_Unit;\n" : "";
  return "\nattribute vec2 a_Position;\nattribute vec2 a_TexCoord0;\nattribute vec4 a_Color;\n" + unit +
         "uniform mat4 u_Matrix;\nvarying vec2 v_TexCoord0;\nvarying vec4 v_Color;\n" +
         (withUnit ? "varying float v_Unit;\n" : "") +
         "void main() {\n  v_TexCoord0 = a_TexCoord0;\n  v_Color = a_Color;\n" +
         (withUnit ? "  v_Unit = a_Unit;\n" : "") +
         "  gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0);\n}\n";
}

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)) {}

Shader::~Shader() {
  // The id means something only in the context that made it; after a context change the same
  // number could belong to another object.
  if (program_ && contextSerial_ == gl::Serial() && gl::Current()) glDeleteProgram(program_);
}

std::shared_ptr<Shader> Shader::FromText(const std::string& name, const std::string& text) {
  std::string v, f;
  if (!SplitSections(text, v, f)) {
    Print("Shader " + name + ": needs a //@vertex and a //@fragment section");
    return nullptr;
  }
  auto shader = std::make_shared<Shader>(name, v, f);
  if (gl::Current() && shader->GLProgram() == 0) return nullptr;
  return shader;
}

std::shared_ptr<Shader> Shader::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes, int64_t(1) << 22)) {
    Print("Shader: cannot read " + path);
    return nullptr;
  }
  return FromText(path, std::string(bytes.begin(), bytes.end()));
}

Shader* Shader::Default() {
  static Shader* shader =
      new Shader("default", CanvasVertexSource(), kDefaultFragment);  // lives for the whole program
  return shader;
}

uint32_t Shader::GLProgram() {
  if (!gl::Current()) return 0;
  // A new context does not know the old id, so it is forgotten, not deleted, and a failed program
  // gets another try.
  if (contextSerial_ != gl::Serial()) {
    program_ = 0;
    failed_ = false;
    contextSerial_ = gl::Serial();
  }
  if (program_ || failed_) return program_;
  GLuint vs = StartCompile(GL_VERTEX_SHADER, vertex_);
  GLuint fs = StartCompile(GL_FRAGMENT_SHADER, fragment_);
  // The fragment program is only reported on when the vertex program compiled.
  const bool ok = Compiled(vs, GL_VERTEX_SHADER, name_) && Compiled(fs, GL_FRAGMENT_SHADER, name_);
  if (!ok) {
    glDeleteShader(vs);
    glDeleteShader(fs);
    failed_ = true;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Locations take effect at linking, so they are bound before it; a_Color, for one, lands at 3.
  for (unsigned a = 0; a < ATTRIB_COUNT; ++a) glBindAttribLocation(p, a, SHADER_ATTRIBUTE_NAMES[a]);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {0};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    Print("Shader " + name_ + ": does not link: " + log);
    glDeleteProgram(p);
    failed_ = true;
    return 0;
  }
  // Locations are looked up once; the samplers never change units.
  matrixLocation_ = glGetUniformLocation(p, "u_Matrix");
  // A fresh program's uniforms start at zero, so the cached matrix no longer tells what it holds.
  matrixSet_ = false;
  GLint previous = 0;
  // glUniform1i acts on the program in use, so the caller's program is noted here and put back
  // after the loop.
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(p);
  for (int unit = 0; unit < 8; ++unit) {
    const std::string sampler = "u_Texture" + std::to_string(unit);
    GLint at = glGetUniformLocation(p, sampler.c_str());
    if (at >= 0) glUniform1i(at, unit);
  }
  glUseProgram(GLuint(previous));
  program_ = p;
  return program_;
}

void Shader::GLSetMatrix(const float matrix[16]) {
  // -1 before GLProgram has linked a program, or when the program does not use u_Matrix.
  if (matrixLocation_ < 0) return;
  if (matrixSet_ && std::memcmp(matrix_, matrix, sizeof matrix_) == 0) return;
  glUniformMatrix4fv(matrixLocation_, 1, GL_FALSE, matrix);
  std::memcpy(matrix_, matrix, sizeof matrix_);
  matrixSet_ = true;
}

}  // namespace mojo
