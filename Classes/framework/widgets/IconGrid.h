#pragma once
// The icon grid of the make-up and dress-up layers: loading a category's numbered icons,
// showing them through the layer's adapter, and the pictures the chosen items are worn with.

#include <string>

#include "engine/core/RefVector.h"

namespace eng {
class Sprite;
}

class IAPAdapter;
class KDGridView;

/// The icons "<folder>/1.png", "<folder>/2.png" ... for as many pictures as `folder` holds
/// (logged as "icon count = n"). With `tilePicture`, each icon sits centred on a new tile of
/// that picture and the tiles are returned. An icon or tile that cannot be made is left out.
eng::RefVector<eng::Sprite> loadIcons(const std::string& folder, const char* tilePicture = nullptr);

/// The picture item `index` of `category` under `root` is worn with on the category's bone
/// `part` (from 1): "<root>/<category>/<index>_<part>.png", or for the first part of an item drawn in
/// one piece "<root>/<category>/<index>.png". Items have pictures only for the parts they
/// cover, so a part without one is no fault: only a file that exists is loaded (and one that
/// exists but cannot be loaded is still logged). Null when the item has no picture there.
eng::Sprite* loadItemPicture(const std::string& root, const std::string& category, int index,
                             int part);

/// Hands `icons` of `category` to `adapter`, shows them in `grid` (which gets the adapter on
/// first use) and chooses the category's remembered item. A missing adapter is reported.
void showIcons(KDGridView* grid, IAPAdapter* adapter, const eng::RefVector<eng::Sprite>& icons,
               const std::string& category);
