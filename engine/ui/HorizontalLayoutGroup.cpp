/*
 * Sets the active children that have a RectTransform in a row, in child order, by writing their
 * localPosition; their sizes stay as they are.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"

void HorizontalLayoutGroup::Layout() {
  RectTransform* self = RectOf(gameObject());
  std::vector<RectTransform*>& kids = kids_;
  kids.clear();
  for (Transform* ch : transform().children())
    if (ch->gameObject()->activeSelf())
      if (auto* r = ExactComponent<RectTransform>(ch->gameObject())) kids.push_back(r);
  float total = paddingLeft + paddingRight;
  for (size_t i = 0; i < kids.size(); ++i) total += kids[i]->size().x + (i ? spacing : 0);
  if (fitWidth) self->SetSizeWithCurrentAnchors(true, total);
  Rect r = self->rect();
  float x = r.x + paddingLeft;
  float innerY = r.y + paddingBottom, innerH = r.height - paddingTop - paddingBottom;
  for (RectTransform* k : kids) {
    Vector2 s = k->size();
    // The pivot lies pivot.x of the width in from the child's left edge: with that edge at 10,
    // width 100 and pivot 0.5, it lands on 60.
    k->transform().localPosition.x = x + k->pivot.x * s.x;
    k->transform().localPosition.y = innerY + innerH * 0.5f + (k->pivot.y - 0.5f) * s.y;
    // Otherwise a later Sync would shift the child again for a change of this rect that the layout
    // has already used.
    k->MarkSynced();
    x += s.x + spacing;
  }
}
