// Plain: the texel as it is. Texels of palette colour 0 (black) come out fully clear,
// so the black the sprite layer is cleared with lets the main layer show through.
//@vertex
attribute vec2 a_Position;
attribute vec2 a_TexCoord0;
attribute vec4 a_Color;
uniform mat4 u_Matrix;
varying vec2 v_TexCoord0;
varying vec4 v_Color;
void main() {
  v_TexCoord0 = a_TexCoord0;
  v_Color = a_Color;
  gl_Position = u_Matrix * vec4(a_Position, 0.0, 1.0);
}
//@fragment
uniform sampler2D u_Texture0;
varying vec2 v_TexCoord0;
varying vec4 v_Color;
void main() {
  vec4 texel = texture2D(u_Texture0, v_TexCoord0);
  if (texel.r + texel.g + texel.b < 0.02) {
    gl_FragColor = vec4(0.0);
  } else {
    gl_FragColor = texel;
  }
}
