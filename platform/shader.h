// A pair of GLSL programs in one text file of our own format:
//
//   //@vertex
//   ...vertex program...
//   //@fragment
//   ...fragment program...
//
// Attributes the canvas feeds are SHADER_ATTRIBUTE_NAMES, bound at their ShaderAttribute
// locations. Uniforms it sets: u_Matrix (mat4), u_Texture0 (sampler2D). The canvas's own
// programs and the game's shader files share one vertex program, CanvasVertexSource().
// Programs are compiled when first used with a GL context; when a context is already
// current at load time they are compiled at once, so that a bad program fails the load.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace mojo {

// The vertex attributes the canvas feeds, by location: a_Position (vec2), a_TexCoord0 (vec2),
// a_Tangent (vec2), a_Color (vec4, premultiplied), a_Unit (float: the texture unit of a
// multi-texture program).
enum ShaderAttribute : unsigned {
  ATTRIB_POSITION,
  ATTRIB_TEXCOORD0,
  ATTRIB_TANGENT,
  ATTRIB_COLOR,
  ATTRIB_UNIT,
  ATTRIB_COUNT
};
inline constexpr const char* SHADER_ATTRIBUTE_NAMES[ATTRIB_COUNT] = {"a_Position", "a_TexCoord0", "a_Tangent",
                                                                     "a_Color", "a_Unit"};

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
  // The vertex program of the default shader and of the shader files (position through
  // u_Matrix; texture coordinate and colour passed on as v_TexCoord0 and v_Color), as the
  // text between a file's //@vertex and //@fragment lines. withUnit adds a_Unit, passed on
  // as v_Unit, for the multi-texture programs.
  static std::string CanvasVertexSource(bool withUnit = false);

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
