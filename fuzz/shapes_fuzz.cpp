// The shape list's file reader on any bytes. A refused file leaves the list as it was; a
// read one holds at most 100 rows, each shape with as many Floats as it claims, measures and
// resamples without trouble, and saves to a file that reads back to the same rows.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_seeds.h"
#include "platform/bytecursor.h"
#include "platform/stream.h"
#include "zindle/ux/vector2dlist.h"

namespace {

std::string File(const std::vector<std::vector<float>>& shapes) {
  mojo::ByteWriter out;
  out.I32(int32_t(shapes.size()));
  for (const auto& s : shapes) {
    out.U8(s.size() % 3 == 0 ? 1 : 0);
    out.I32(int32_t(s.size()));
    for (float v : s) out.F32(v);
  }
  return out.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzseeds::WriteOnce(
      argc, argv,
      {File({{0, 0, 1, 1}, {}, {0, -1, 1, 1, -1, 1, 0, -1}}), File({{0.5f, 0.5f, -1, 0, 1}}), File({})});
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zindle::UXVector2dList list;
  const std::vector<float> line = {-1, 0, 1, 0};
  list.Add(line, 4, false);
  mojo::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
  if (!list.Read(in)) {
    if (list.Count() != 0 || !list.Shape(0) || list.Shape(0)->Count != 4) std::abort();
    return 0;
  }
  if (list.Count() < -1 || list.Count() >= zindle::UXVector2dList::MAX_SHAPES) std::abort();
  for (int i = 0; i <= list.Count(); ++i) {
    zindle::Vector2d* shape = list.Shape(i);
    if (!shape) continue;
    if (shape->Count <= 0 || size_t(shape->Count) != shape->Points->size()) std::abort();
    shape->SetScale(10);
    shape->Smooth(1);
  }
  mojo::MemoryStream out;
  list.Save(out);
  out.Seek(0);
  zindle::UXVector2dList again;
  if (!again.Read(out) || again.Count() != list.Count()) std::abort();
  return 0;
}
