// A kind's comparison of a magnitude with an edge of its own: the one way the effect kinds'
// code (the family files effects_* and voicemath.h) compares |value| with a constant. The
// edge is named where it is compared, and each edge so compared is registered before main
// (ComparedEdges), so the proofs of the whole-fragment forms walk it and its neighbours on
// both signs without a row restating it. A comparison of fabs written out in those files
// fails effectblocks_test's EffectCatalogue.KindsCompareMagnitudesOnlyThroughTheirEdges.
#pragma once
#include <cmath>
#include <span>
#include <vector>

namespace audio {

namespace edge_detail {
inline std::vector<double>& Registry() {
  static std::vector<double> edges;
  return edges;
}
inline bool Register(double edge) {
  Registry().push_back(edge);
  return true;
}
// One per edge compared anywhere in the program: naming it registers the edge.
template <const double& EDGE>
struct Registered {
  inline static const bool done = Register(EDGE);
};
}  // namespace edge_detail

// |v| against EDGE, as the operator named (a NaN compares false, as it does with the operator).
template <const double& EDGE>
inline bool MagnitudeAbove(double v) {
  (void)edge_detail::Registered<EDGE>::done;
  return std::fabs(v) > EDGE;
}
template <const double& EDGE>
inline bool MagnitudeBelow(double v) {
  (void)edge_detail::Registered<EDGE>::done;
  return std::fabs(v) < EDGE;
}
template <const double& EDGE>
inline bool MagnitudeAtMost(double v) {
  (void)edge_detail::Registered<EDGE>::done;
  return std::fabs(v) <= EDGE;
}

// Every edge compared through the functions above, in no particular order.
inline std::span<const double> ComparedEdges() { return edge_detail::Registry(); }

}  // namespace audio
