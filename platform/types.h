// Value types shared by every layer: colours, vectors and rectangles.
#pragma once
#include <cstdint>

namespace mojo {

// A colour channel (0..1) as a rounded byte; out of range clamps and NaN gives 0.
constexpr uint8_t ChannelByte(float v) {
  return !(v > 0.0f) ? uint8_t(0) : v >= 1.0f ? uint8_t(255) : uint8_t(v * 255.0f + 0.5f);
}

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
  constexpr Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
  constexpr bool operator==(const Color&) const = default;
  // 0xAARRGGBB, as pixmaps and colour tools read it.
  static Color FromARGB(uint32_t argb) {
    return {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
            ((argb >> 24) & 255) / 255.0f};
  }
  uint32_t ToARGB() const;

  // The named colours: Color::UIBlue, Color::None and the rest (values in colors.cpp).
#include "platform/colornames.inc"
};

template <typename T>
struct Vec2 {
  T x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(T x_, T y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(T s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};
using Vec2i = Vec2<int>;
using Vec2f = Vec2<float>;

// A rectangle by its minimum and maximum corners (max is exclusive for integer rects).
template <typename T>
struct Rect {
  T minX = 0, minY = 0, maxX = 0, maxY = 0;
  constexpr Rect() = default;
  constexpr Rect(T x0, T y0, T x1, T y1) : minX(x0), minY(y0), maxX(x1), maxY(y1) {}
  constexpr T Width() const { return maxX - minX; }
  constexpr T Height() const { return maxY - minY; }
  constexpr Vec2<T> Origin() const { return {minX, minY}; }
  constexpr Vec2<T> Size() const { return {maxX - minX, maxY - minY}; }
  constexpr bool Contains(const Vec2<T>& p) const {
    return p.x >= minX && p.x < maxX && p.y >= minY && p.y < maxY;
  }
  constexpr bool Empty() const { return maxX <= minX || maxY <= minY; }
  constexpr bool operator==(const Rect&) const = default;
};
using Recti = Rect<int>;
using Rectf = Rect<float>;

}  // namespace mojo
