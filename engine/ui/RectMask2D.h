#pragma once
// Clips the object's children (drawing and hit-testing) to its rect: a scroll view's viewport.
#include "engine/scene/Component.h"

class RectMask2D final : public Component {};
