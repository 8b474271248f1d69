// Internal: how a recorded batch becomes GL draws. Ops that share shader and blend join one
// draw when their clips agree, or when the clip cuts nothing off an op; an op may join an
// earlier run past ops whose pixels it does not meet. Ops of the default shader also share up
// to BATCH_TEXTURE_UNITS textures (untextured ones take the white texture), each vertex
// naming its unit. Made without GL, so the canvas counts the draws a batch costs even where
// nothing is drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace mojo {

constexpr int BATCH_TEXTURE_UNITS = 8;

// A triangle-list vertex as GL reads it from the vertex buffer.
struct GLVertex {
  float x = 0, y = 0;
  float s = 0, t = 0;
  float tx = 0, ty = 0;
  uint32_t color = 0;
  float unit = 0;  // the texture unit of a default-shader draw
};

// One GL draw (or a clear) of a flushed batch.
struct DrawRun {
  bool clear = false;
  mojo::Color clearColor;
  Recti clip;
  Shader* shader = nullptr;  // never null for a draw
  BlendMode blend = BlendMode::Alpha;
  int units = 0;
  Texture* textures[BATCH_TEXTURE_UNITS] = {};  // null: the white texture
  int filters[BATCH_TEXTURE_UNITS] = {};        // 0 nearest, 1 linear, 2 mipmapped
  int firstVertex = 0, vertexCount = 0;
  bool alone = false;  // holds an op that must be drawn by the one-texture program
  bool copy = false;   // one Canvas::DrawRectCopy op, drawn alone (GL may write it by a blit)
};

struct BatchPlan {
  std::vector<GLVertex> vertices;
  std::vector<DrawRun> runs;
  int Draws() const;

  // Planning scratch, kept from flush to flush: each op's triangles and the pixels they
  // reach, and each run's reach and its latest op.
  struct OpPlace {
    int run = 0, first = 0, count = 0;
    int prev = -1;  // the run's op before this one
    float unit = 0;
    Recti reach;
  };
  struct RunReach {
    bool fixed = false;  // holds an op that its clip cuts: the run's clip stays that clip
    Recti reach;
    int last = -1;
  };
  std::vector<GLVertex> expanded;
  std::vector<OpPlace> placed;
  std::vector<RunReach> reach;
  std::vector<int> order;
};

// The filter state a texture is drawn with: 0 nearest, 1 linear, 2 linear with mipmaps.
int FilterState(const Texture& texture, bool canvasFiltering);

// Plans the batch into `plan` (its buffers reused). With join off every op is a draw of its
// own, as ops are recorded, and ops that draw nothing are left out.
void PlanBatch(const std::vector<Vertex2f>& vertices, const std::vector<DrawOp>& ops, int maxUnits, bool join,
               BatchPlan& plan);

}  // namespace mojo
