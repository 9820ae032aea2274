#pragma once
// A list of any reference-counted objects, of which the sprites become buttons.

#include "engine/core/RefVector.h"
#include "framework/widgets/KDAdapter.h"

/// Holds objects (retained); the cells of sprites show buttons, the others stay empty. The cell
/// size is the first object's content size when it is a node.
class KSSimpleAdapter : public KDAdapter {
public:
    static KSSimpleAdapter* create(const eng::RefVector<eng::Ref>& objects);
    virtual bool init(const eng::RefVector<eng::Ref>& objects);
    /// Replaces the objects.
    void setData(const eng::RefVector<eng::Ref>& objects);

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    /// A button on element `index` when it is a sprite, else null.
    eng::MenuItemSprite* getView(int index, eng::Node* item, eng::Node* parent) override;

    KSSimpleAdapter() = default;

protected:
    ~KSSimpleAdapter() override = default;

private:
    eng::RefVector<eng::Ref> m_Objects;
};
