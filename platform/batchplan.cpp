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
      default: break;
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
    const bool aligned =
        q[0].y == q[1].y && q[0].t == q[1].t && q[2].t == q[3].t && q[0].s == q[3].s && q[1].s == q[2].s;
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

bool Overlap(const Recti& a, const Recti& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY && !a.Empty() && !b.Empty();
}
bool Within(const Recti& a, const Recti& outer) {
  return a.Empty() ||
         (a.minX >= outer.minX && a.maxX <= outer.maxX && a.minY >= outer.minY && a.maxY <= outer.maxY);
}
Recti Bound(const Recti& a, const Recti& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

// The pixels that triangles can touch: those whose centres lie in their bounding box, as
// [floor(min), ceil(max)). `inside` tells whether that box lies within the clip (so the clip
// cuts nothing off); the reach is cut to the clip, each edge clamped into the clip's range
// before it becomes an int (a box wholly past the clip is beyond what an int holds). A
// coordinate that is not finite reaches the whole clip, which cuts it.
Recti Reach(const GLVertex* v, size_t n, const Recti& clip, bool& inside) {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  bool finite = true;
  for (size_t i = 0; i < n; ++i) {
    finite = finite && std::isfinite(v[i].x) && std::isfinite(v[i].y);
    x0 = std::min(x0, double(v[i].x));
    x1 = std::max(x1, double(v[i].x));
    y0 = std::min(y0, double(v[i].y));
    y1 = std::max(y1, double(v[i].y));
  }
  if (!finite) {
    inside = false;
    return clip;
  }
  x0 = std::floor(x0);
  y0 = std::floor(y0);
  x1 = std::ceil(x1);
  y1 = std::ceil(y1);
  inside = x0 >= clip.minX && y0 >= clip.minY && x1 <= clip.maxX && y1 <= clip.maxY;
  auto cut = [](double v, int lo, int hi) { return int(std::min(std::max(v, double(lo)), double(hi))); };
  const Recti r(cut(x0, clip.minX, clip.maxX), cut(y0, clip.minY, clip.maxY), cut(x1, clip.minX, clip.maxX),
                cut(y1, clip.minY, clip.maxY));
  return r.Empty() ? Recti() : r;
}

// How far back an op looks for a run to join: the latest run and LOOK_BACK before it, and
// at most LOOK_BACK_OPS of their ops compared in all (past that it takes them to meet), so
// that planning stays linear.
constexpr int LOOK_BACK = 64;
constexpr int LOOK_BACK_OPS = 512;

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
  plan.expanded.clear();
  plan.placed.clear();
  plan.reach.clear();
  maxUnits = std::max(1, std::min(maxUnits, BATCH_TEXTURE_UNITS));
  Shader* const standard = Shader::Default();
  for (const DrawOp& op : ops) {
    if (op.primSize == 0) {
      DrawRun r;
      r.clear = true;
      r.clearColor = op.clearColor;
      r.clip = op.clip;
      plan.runs.push_back(r);
      plan.reach.push_back({true, op.clip, -1});
      continue;
    }
    if (op.clip.Empty() || op.count <= 0) continue;
    Texture* tex = op.material;
    if (tex && (tex->Width() <= 0 || tex->Height() <= 0)) continue;  // a discarded texture draws nothing
    const int first = int(plan.expanded.size());
    Expand(vertices, op, 0, plan.expanded);
    const int count = int(plan.expanded.size()) - first;
    if (count == 0) continue;  // lines of no length
    bool inside = false;
    const Recti reach = Reach(plan.expanded.data() + first, size_t(count), op.clip, inside);
    Shader* shader = op.shader ? op.shader : standard;
    const int filter = tex ? FilterState(*tex, op.filter) : 0;
    const bool shares = shader == standard && !op.copy && SharesUnits(vertices, op, filter);

    // The op joins the latest run it fits, going back past runs none of whose ops its pixels
    // meet (blending order matters only where pixels meet), never past a clear. A run's
    // scissor is the clip of an op that its clip cuts, else it may grow to the ops' clips.
    int target = -1, unit = -1;
    int budget = LOOK_BACK_OPS;
    const int last = int(plan.runs.size()) - 1;
    for (int r = last; join && !op.copy && r >= 0 && r >= last - LOOK_BACK; --r) {
      DrawRun& run = plan.runs[r];
      BatchPlan::RunReach& rr = plan.reach[size_t(r)];
      if (run.clear) break;
      const bool clipFits = rr.fixed ? (op.clip == run.clip || (inside && Within(reach, run.clip)))
                                     : (inside || Within(rr.reach, op.clip));
      if (clipFits && !run.copy && run.shader == shader && run.blend == op.blend &&
          (shares || (run.units == 1 && run.textures[0] == tex && run.filters[0] == filter))) {
        unit = UnitFor(run, tex, filter, maxUnits);
        if (unit >= 0) {
          target = r;
          break;
        }
      }
      bool meets = false;
      if (Overlap(rr.reach, reach))
        for (int i = rr.last; i >= 0 && !meets; i = plan.placed[size_t(i)].prev)
          meets = --budget < 0 || Overlap(plan.placed[size_t(i)].reach, reach);
      if (meets) break;
    }
    if (target < 0) {
      DrawRun r;
      r.clip = op.clip;
      r.shader = shader;
      r.blend = op.blend;
      r.copy = op.copy;
      UnitFor(r, tex, filter, 1);
      plan.runs.push_back(r);
      plan.reach.push_back({!inside, Recti(), -1});
      target = int(plan.runs.size()) - 1;
      unit = 0;
    } else {
      DrawRun& run = plan.runs[size_t(target)];
      BatchPlan::RunReach& rr = plan.reach[size_t(target)];
      if (!rr.fixed && !inside) {
        rr.fixed = true;
        run.clip = op.clip;
      } else if (!rr.fixed) {
        run.clip = Bound(run.clip, op.clip);
      }
    }
    DrawRun& run = plan.runs[size_t(target)];
    BatchPlan::RunReach& rr = plan.reach[size_t(target)];
    run.alone = run.alone || !shares;
    run.vertexCount += count;
    rr.reach = Bound(rr.reach, reach);
    plan.placed.push_back({target, first, count, rr.last, float(unit), reach});
    rr.last = int(plan.placed.size()) - 1;
  }

  // The vertices run by run, each run's ops in the order they were recorded.
  std::vector<int>& at = plan.order;
  at.assign(plan.runs.size() + 1, 0);
  int total = 0;
  for (size_t r = 0; r < plan.runs.size(); ++r) {
    plan.runs[r].firstVertex = total;
    at[r] = total;
    total += plan.runs[r].vertexCount;
  }
  plan.vertices.resize(size_t(total));
  for (const BatchPlan::OpPlace& p : plan.placed) {
    GLVertex* out = plan.vertices.data() + at[size_t(p.run)];
    const GLVertex* in = plan.expanded.data() + p.first;
    for (int i = 0; i < p.count; ++i) {
      out[i] = in[i];
      out[i].unit = p.unit;
    }
    at[size_t(p.run)] += p.count;
  }
}

}  // namespace mojo
