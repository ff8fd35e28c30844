// The sorting-layer ids the level page draws with, one field per layer of the platform's list,
// resolved from their names once at start-up by the main controller, which owns the table and
// hands it to the pages.
#pragma once

#include "platform/scene.h"

namespace qh::levelpage {

struct ZLayer {
#define QH_ZLAYER_FIELD_(name) int name = 0;
  QH_SORTING_LAYERS(QH_ZLAYER_FIELD_)
#undef QH_ZLAYER_FIELD_

  // Every field from the layer of the same name.
  static ZLayer Resolve() {
    ZLayer z;
#define QH_ZLAYER_RESOLVE_(name) z.name = platform::SortingLayers::NameToID(#name);
    QH_SORTING_LAYERS(QH_ZLAYER_RESOLVE_)
#undef QH_ZLAYER_RESOLVE_
    return z;
  }
};

}  // namespace qh::levelpage
