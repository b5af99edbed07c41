/*
 * Lists drawables by filtering the current engine's components by type.
 */
#include "engine/render/Drawable.h"

std::vector<Drawable*> Drawable::All() { return ActiveComponents<Drawable>(); }
