#pragma once
// A widget showing one picture.

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
}

namespace eng::ui {

/// Shows a picture over its rectangle. The size follows the picture unless set explicitly.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);

    /// Shows the picture file at `path`; a picture that cannot be loaded is logged and the
    /// view shows nothing.
    void loadTexture(const std::string& path);

    void draw(Renderer* renderer, const Mat4& transform) override;

    ImageView() = default;

protected:
    ~ImageView() override;

private:
    Sprite* m_picture = nullptr;
    std::string m_path;
};

}  // namespace eng::ui
