#pragma once
// Tappable menu entries: the base item and the item shown by picture nodes.

#include <functional>

#include "engine/nodes/Node.h"

namespace eng {

/// An entry of a Menu. The menu selects it while a finger presses it and activates it when the
/// finger lifts on it; activation calls the callback with the item. Its hit area is its content
/// rectangle.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    bool init() override;
    virtual bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    /// Calls the callback when the item is enabled.
    virtual void activate();
    /// Shows the pressed look.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    /// A disabled item takes no touches and does not activate.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// True when the world point lies in the item's content rectangle, through every
    /// ancestor's transform.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    MenuItem() = default;

protected:
    ~MenuItem() override = default;

private:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

/// A menu item shown by up to three nodes of its own: the normal image, the one shown while
/// selected, and the one shown while disabled; a missing one falls back to the normal image.
/// The item's content size is the normal image's. The images become the item's children at its
/// lower-left corner (a node already elsewhere in the tree is moved here).
class MenuItemSprite : public MenuItem {
public:
    /// Null (logged) without a normal image.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Callback callback = {});
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  Callback callback);
    virtual bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normalImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    MenuItemSprite() = default;

protected:
    ~MenuItemSprite() override;

private:
    /// Replaces the child in `slot` by `image` (null removes it).
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    // Retained: a node may have moved on to another item since (it then keeps its looks).
    Node* m_normalImage = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

}  // namespace eng
