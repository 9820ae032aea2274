#pragma once
// The source of the icons a grid view shows.

#include "engine/core/Ref.h"

namespace eng {
class MenuItemSprite;
class Node;
}  // namespace eng

/// Feeds a KDGridView: how many cells there are, the size of one cell, and a new tappable item
/// for each cell. Reference counted; a grid retains the adapter it shows.
class KDAdapter : public eng::Ref {
public:
    virtual int getCount() = 0;
    /// True when there is nothing to show.
    virtual bool isEmpty() = 0;
    virtual float getItemWidth() = 0;
    virtual float getItemHeight() = 0;
    /// A new item for cell `index` (from 0), or null to leave the cell empty. `item` and
    /// `parent` are offered for reuse and placement; the adapters here need neither.
    virtual eng::MenuItemSprite* getView(int index, eng::Node* item, eng::Node* parent) = 0;

protected:
    ~KDAdapter() override = default;
};
