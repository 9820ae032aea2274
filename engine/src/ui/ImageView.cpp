/*
 * Shows one picture stretched over the widget's content box, and offers the picture's size to the
 * widget when a load succeeds.
 */
#include "engine/ui/ImageView.h"

#include "engine/nodes/Sprite.h"
#include "ui/Picture.h"

namespace eng::ui {

ImageView* ImageView::create() {
    return createWithInit<ImageView>();
}

ImageView* ImageView::create(const std::string& path) {
    ImageView* view = create();
    if (view)
        view->loadTexture(path);
    return view;
}

ImageView::~ImageView() {
    safeRelease(m_picture);
}

void ImageView::loadTexture(const std::string& path) {
    // The path is stored before the load and stays stored even when replacePicture reports no new
    // picture.
    m_path = path;
    if (replacePicture(m_picture, path, getName()))
        adaptToPictureSize(m_picture->getContentSize());
}

void ImageView::draw(Renderer* renderer, const Mat4& transform) {
    if (m_picture)
        drawPart(m_picture, renderer, transform, Rect(Vec2(), getContentSize()),
                 getDisplayedColor());
}

}  // namespace eng::ui
