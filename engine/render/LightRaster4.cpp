// The light rows four pixels a step: one SSE register, or NEON on ARM; every CPU runs them.
#include "engine/render/LightRasterWide.inl"

void LightKernels::Rows4(const LightPass& pass) { LightRowsWide<4>(pass); }
