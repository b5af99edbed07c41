// The light rows eight pixels a step, built for AVX2 on x86-64 (only this function: the rest of
// the program runs on any x86-64). Elsewhere the four-pixel rows stand in.
#include "engine/render/LightRasterWide.inl"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void LightKernels::Rows8(const LightPass& pass) { LightRowsWide<8>(pass); }

bool LightKernels::Has8() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
void LightKernels::Rows8(const LightPass& pass) { Rows4(pass); }

bool LightKernels::Has8() { return false; }
#endif
