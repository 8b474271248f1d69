// A pair of GLSL programs in one text file of our own format:
//
//   //@vertex
//   ...vertex program...
//   //@fragment
//   ...fragment program...
//
// Attributes the canvas feeds: a_Position (vec2), a_TexCoord0 (vec2), a_Tangent (vec2),
// a_Color (vec4, premultiplied). Uniforms it sets: u_Matrix (mat4), u_Texture0 (sampler2D).
// Programs are compiled when first used with a GL context; when a context is already
// current at load time they are compiled at once, so that a bad program fails the load.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace mojo {

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // A path or "asset::name". A missing file, a missing section or a program that does not
  // compile prints a line and gives null.
  static std::shared_ptr<Shader> Load(const std::string& path);
  // Builds from the text of a shader file; null when a section is missing or it fails to compile.
  static std::shared_ptr<Shader> FromText(const std::string& name, const std::string& text);

  // The canvas's own shader: texture × vertex colour (untextured drawing samples white).
  static Shader* Default();

  const std::string& Name() const { return name_; }
  const std::string& VertexSource() const { return vertex_; }
  const std::string& FragmentSource() const { return fragment_; }

  // GL side (platform only): the program, compiled on first call; 0 when it failed. Its
  // samplers u_Texture0..7 read units 0..7.
  uint32_t GLProgram();
  bool Failed() const { return failed_; }
  // Sets u_Matrix of the program (which must be in use) unless it holds these values already.
  void GLSetMatrix(const float matrix[16]);

 private:
  std::string name_, vertex_, fragment_;
  uint32_t program_ = 0;
  int matrixLocation_ = -1;
  float matrix_[16] = {};
  bool matrixSet_ = false;
  uint64_t contextSerial_ = 0;
  bool failed_ = false;
};

}  // namespace mojo
