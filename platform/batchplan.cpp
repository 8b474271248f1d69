#include "platform/batchplan.h"

#include <algorithm>
#include <cmath>

#include "platform/shader.h"

namespace mojo {

namespace {

void Push(std::vector<GLVertex>& out, const Vertex2f& v, float x, float y, float unit) {
  out.push_back({x, y, v.s, v.t, v.tx, v.ty, v.color, unit});
}
void Push(std::vector<GLVertex>& out, const Vertex2f& v, float unit) { Push(out, v, v.x, v.y, unit); }

// Turns one op's primitives into triangles in target pixels.
void Expand(const std::vector<Vertex2f>& in, const DrawOp& op, float unit, std::vector<GLVertex>& out) {
  const Vertex2f* v = in.data() + op.firstVertex;
  for (int i = 0; i < op.count; ++i) {
    switch (op.primSize) {
      case 1: {  // the pixel [x, x+1) × [y, y+1)
        const Vertex2f& p = v[i];
        Push(out, p, p.x, p.y, unit);
        Push(out, p, p.x + 1, p.y, unit);
        Push(out, p, p.x + 1, p.y + 1, unit);
        Push(out, p, p.x, p.y, unit);
        Push(out, p, p.x + 1, p.y + 1, unit);
        Push(out, p, p.x, p.y + 1, unit);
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
        Push(out, a, ax + nx, ay + ny, unit);
        Push(out, b, bx + nx, by + ny, unit);
        Push(out, b, bx - nx, by - ny, unit);
        Push(out, a, ax + nx, ay + ny, unit);
        Push(out, b, bx - nx, by - ny, unit);
        Push(out, a, ax - nx, ay - ny, unit);
        break;
      }
      case 3:
        for (int k = 0; k < 3; ++k) Push(out, v[i * 3 + k], unit);
        break;
      case 4: {
        const Vertex2f* q = v + i * 4;
        for (int k : {0, 1, 2, 0, 2, 3}) Push(out, q[k], unit);
        break;
      }
      default:
        break;
    }
  }
}

// Whether every pixel centre of the axis-aligned span [a, b) falls on a texel centre of the
// texel span [u0, u1) (texel units), one texel a pixel.
bool OnTexelCentres(float a, float b, float u0, float u1) {
  if (a > b) {
    std::swap(a, b);
    std::swap(u0, u1);
  }
  if (a == b) return true;  // covers no pixel
  if (!(b - a > 0) || b - a > 65536) return false;
  const double scale = (double(u1) - u0) / (double(b) - a);
  const double first = std::ceil(double(a) - 0.5) + 0.5;  // the first pixel centre at or after a
  const double u = u0 + (first - a) * scale;
  return scale == 1 && u - std::floor(u) == 0.5;
}

// Whether an op's texels come out the same from the multi-texture program as from the
// default one. Untextured drawing always does, and so do nearest-sampled quads of any shape
// and scale: software GL draws the default program's upright rectangles on a path of its
// own, but picks the same texel there, even for a pixel centre on a texel edge. Linear and
// mipmapped sampling are not known to match, so a linearly sampled upright rectangle joins
// only at one texel a pixel, and mipmapped pictures and textured triangles, lines and points
// keep the default program.
bool SharesUnits(const std::vector<Vertex2f>& in, const DrawOp& op, int filter) {
  if (!op.material) return true;
  if (filter == 2 || op.primSize != 4) return false;
  if (filter == 0) return true;
  const float w = float(op.material->Width()), h = float(op.material->Height());
  const Vertex2f* v = in.data() + op.firstVertex;
  for (int i = 0; i < op.count; ++i) {
    const Vertex2f* q = v + i * 4;
    const bool rect = (q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x) ||
                      (q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y);
    if (!rect) continue;  // slanted: drawn the general way by either program
    const bool aligned = q[0].y == q[1].y && q[0].t == q[1].t && q[2].t == q[3].t && q[0].s == q[3].s &&
                         q[1].s == q[2].s;
    if (!aligned || !OnTexelCentres(q[0].x, q[1].x, q[0].s * w, q[1].s * w) ||
        !OnTexelCentres(q[0].y, q[3].y, q[0].t * h, q[3].t * h))
      return false;
  }
  return true;
}

// The unit of the texture in the run (adding it when there is room); -1 when it cannot join.
int UnitFor(DrawRun& run, Texture* tex, int filter, int maxUnits) {
  if (run.alone) maxUnits = 1;
  for (int k = 0; k < run.units; ++k)
    if (run.textures[k] == tex) return (!tex || run.filters[k] == filter) ? k : -1;
  // A texture is one GL object with one filter state, so it is never bound twice.
  if (run.units >= maxUnits) return -1;
  run.textures[run.units] = tex;
  run.filters[run.units] = filter;
  return run.units++;
}

}  // namespace

int BatchPlan::Draws() const {
  int n = 0;
  for (const DrawRun& r : runs) n += r.clear ? 0 : 1;
  return n;
}

int FilterState(const Texture& texture, bool canvasFiltering) {
  const int flags = texture.Flags();
  if (!canvasFiltering || !(flags & TextureFlags::Filter)) return 0;
  return (flags & TextureFlags::Mipmap) ? 2 : 1;
}

void PlanBatch(const std::vector<Vertex2f>& vertices, const std::vector<DrawOp>& ops, int maxUnits, bool join,
               BatchPlan& plan) {
  plan.vertices.clear();
  plan.runs.clear();
  maxUnits = std::max(1, std::min(maxUnits, BATCH_TEXTURE_UNITS));
  Shader* const standard = Shader::Default();
  bool open = false;  // the last run may take more ops
  for (const DrawOp& op : ops) {
    if (op.primSize == 0) {
      DrawRun r;
      r.clear = true;
      r.clearColor = op.clearColor;
      r.clip = op.clip;
      plan.runs.push_back(r);
      open = false;
      continue;
    }
    if (op.clip.Empty() || op.count <= 0) continue;
    Texture* tex = op.material;
    if (tex && (tex->Width() <= 0 || tex->Height() <= 0)) continue;  // a discarded texture draws nothing
    Shader* shader = op.shader ? op.shader : standard;
    const int filter = tex ? FilterState(*tex, op.filter) : 0;
    const bool shares = shader == standard && SharesUnits(vertices, op, filter);

    int unit = -1;
    if (open && join) {
      DrawRun& last = plan.runs.back();
      if (last.shader == shader && last.blend == op.blend && last.clip == op.clip) {
        if (shares || (last.units == 1 && last.textures[0] == tex && last.filters[0] == filter)) {
          unit = UnitFor(last, tex, filter, maxUnits);
          if (unit >= 0 && !shares) last.alone = true;
        }
      }
    }
    if (unit < 0) {
      DrawRun r;
      r.alone = !shares;
      r.clip = op.clip;
      r.shader = shader;
      r.blend = op.blend;
      r.firstVertex = int(plan.vertices.size());
      UnitFor(r, tex, filter, 1);
      plan.runs.push_back(r);
      unit = 0;
    }
    DrawRun& run = plan.runs.back();
    const size_t before = plan.vertices.size();
    Expand(vertices, op, float(unit), plan.vertices);
    run.vertexCount += int(plan.vertices.size() - before);
    open = true;
  }
  // Runs whose primitives all came to nothing (lines of no length) are not drawn.
  std::erase_if(plan.runs, [](const DrawRun& r) { return !r.clear && r.vertexCount == 0; });
}

}  // namespace mojo
