#pragma once
// The icon grid of the make-up and dress-up layers: loading a category's numbered icons and
// showing them through the layer's adapter.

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

/// Hands `icons` of `category` to `adapter`, shows them in `grid` (which gets the adapter on
/// first use) and chooses the category's remembered item. A missing adapter is reported.
void showIcons(KDGridView* grid, IAPAdapter* adapter, const eng::RefVector<eng::Sprite>& icons,
               const std::string& category);
