/*
 * Builds the live widget tree from a parsed layout and fits it to the screen. widgetFromJsonFile
 * reads and parses the file, then passes the description and the visible screen to
 * widgetFromLayout, which starts buildWidget at the root. buildWidget creates a widget with
 * createWidget, applies the common fields, places it with placedIn and recurses into its children.
 * The ParentFrame handed down tells the children how far their parent differs from what was drawn.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/core/EngineServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {

// Names other than "center" and "right" fall back to LEFT; parseLayout has already refused unknown
// ones, so this matters for descriptions made in other ways.
TextHAlignment hAlignment(const std::string& name) {
    return name == "center"  ? TextHAlignment::CENTER
           : name == "right" ? TextHAlignment::RIGHT
                             : TextHAlignment::LEFT;
}

TextVAlignment vAlignment(const std::string& name) {
    return name == "center"   ? TextVAlignment::CENTER
           : name == "bottom" ? TextVAlignment::BOTTOM
                              : TextVAlignment::TOP;
}

ScrollView::Direction scrollDirection(const std::string& name) {
    return name == "horizontal" ? ScrollView::Direction::HORIZONTAL
           : name == "both"     ? ScrollView::Direction::BOTH
                                : ScrollView::Direction::VERTICAL;
}

// Shared by panels and scroll views, which are passed here as Layout pointers. Without a colour in
// the file the widget keeps the background it was created with.
void setUpPanel(Layout* panel, const WidgetDescription& d) {
    if (d.backgroundColor)
        panel->setBackgroundColor(*d.backgroundColor);
    panel->setBackgroundImage(d.backgroundImage);
}

// The widget of the description's kind with its kind's own fields; the name is set first so
// that picture failures are logged with it.
Widget* createWidget(const WidgetDescription& d) {
    switch (d.kind) {
        case WidgetKind::PANEL: {
            Layout* panel = Layout::create();
            panel->setName(d.name);
            setUpPanel(panel, d);
            // Only panels take "clipping" from the file: a scroll view always clips.
            panel->setClippingEnabled(d.clipping);
            return panel;
        }
        case WidgetKind::SCROLL_VIEW: {
            ScrollView* view = ScrollView::create();
            view->setName(d.name);
            setUpPanel(view, d);
            view->setDirection(scrollDirection(d.direction));
            view->setBounceEnabled(d.bounce);
            return view;
        }
        case WidgetKind::BUTTON: {
            Button* button = Button::create();
            button->setName(d.name);
            button->loadTextures(d.normal, d.pressed, d.disabled);
            button->setTitleFontSize(d.fontSize);
            button->setTitleColor(d.textColor);
            button->setTitleText(d.title);
            return button;
        }
        case WidgetKind::CHECK_BOX: {
            CheckBox* box = CheckBox::create();
            box->setName(d.name);
            box->loadTextureBackGround(d.background);
            box->loadTextureBackGroundSelected(d.backgroundSelected);
            box->loadTextureFrontCross(d.cross);
            box->setSelected(d.selected);
            return box;
        }
        case WidgetKind::IMAGE_VIEW: {
            ImageView* view = ImageView::create();
            view->setName(d.name);
            view->loadTexture(d.image);
            return view;
        }
        case WidgetKind::TEXT: {
            Text* text = Text::create(d.text, Text::DEFAULT_FONT, d.fontSize);
            text->setName(d.name);
            text->setTextColor(d.color);
            text->setTextHorizontalAlignment(hAlignment(d.hAlign));
            text->setTextVerticalAlignment(vAlignment(d.vAlign));
            // Texts get their size here, since buildWidget skips setContentSize for them.
            text->setTextAreaSize(d.size);
            return text;
        }
    }
    return nullptr;
}

// A parent's rectangle as drawn in the file and as laid out on the screen, and where the
// screen's lower-left corner stands in it.
struct ParentFrame {
    Size drawn;
    Size laidOut;
    Vec2 screenOrigin;
};

// One coordinate measured from the edge (or centre) the widget keeps.
float alongAxis(float coordinate, Edge edge, float drawn, float laidOut, float screenOrigin) {
    // Take drawn 640, laidOut 800, origin 0 and coordinate 600. NEAR gives 600; FAR gives 800 -
    // (640 - 600) = 760, still 40 from the far edge; CENTER gives 600 + 80 = 680, as far from the
    // middle as drawn. NONE gives 600 and ignores the screen origin too.
    switch (edge) {
        case Edge::NONE:
            return coordinate;
        case Edge::NEAR:
            return screenOrigin + coordinate;
        case Edge::FAR:
            return screenOrigin + laidOut - (drawn - coordinate);
        case Edge::CENTER:
            break;
    }
    return screenOrigin + coordinate + (laidOut - drawn) / 2;
}

Vec2 placedIn(const WidgetDescription& d, const ParentFrame& parent, const ScreenArea& screen) {
    // Position and edges from the file are not used here. The anchor goes to its own fraction of
    // the screen, so the widget covers it whatever the anchor: (0.5, 0.5) on 800 by 600 gives
    // (400, 300) from the screen's corner.
    if (d.fillScreen)
        return parent.screenOrigin +
               Vec2(d.anchor.x * screen.size.width, d.anchor.y * screen.size.height);
    return {alongAxis(d.position.x, d.edgeX, parent.drawn.width, parent.laidOut.width,
                      parent.screenOrigin.x),
            alongAxis(d.position.y, d.edgeY, parent.drawn.height, parent.laidOut.height,
                      parent.screenOrigin.y)};
}

// The tree of `d` placed in `parent`, screen-filling panels covering `screen`.
Widget* buildWidget(const WidgetDescription& d, const ParentFrame& parent,
                    const ScreenArea& screen) {
    Widget* widget = createWidget(d);
    if (!widget)
        return nullptr;
    widget->setTag(d.tag);
    const bool fills = d.fillScreen;
    const Size laidOut = fills ? screen.size : d.size;
    // A widget without a size in the file keeps the one its creation and pictures gave it.
    if (laidOut != Size() && d.kind != WidgetKind::TEXT) {
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(laidOut);
    }
    // The cast holds because createWidget makes a ScrollView for this kind.
    if (d.kind == WidgetKind::SCROLL_VIEW)
        static_cast<ScrollView*>(widget)->setInnerContainerSize(d.innerSize);
    widget->setAnchorPoint(d.anchor);
    widget->setPosition(placedIn(d, parent, screen));
    widget->setVisible(d.visible);
    widget->setOpacity(d.opacity);
    widget->setTouchEnabled(d.touchEnabled);
    widget->setScale(d.scale.x, d.scale.y);
    widget->setRotation(d.rotation);
    // Only a screen-filling panel is laid out larger than drawn (and its origin is the
    // screen's); other parents keep every child where the file puts it.
    const ParentFrame frame = fills && d.size != Size() ? ParentFrame{d.size, laidOut, {}}
                                                        : ParentFrame{laidOut, laidOut, {}};
    // When drawn and laidOut are equal and the origin is zero, alongAxis returns the coordinate
    // unchanged for any edge. Edges therefore take effect for the root and for children of a
    // screen-filling panel that has a drawn size of its own.
    for (const WidgetDescription& child : d.children) {
        if (Widget* childWidget = buildWidget(child, frame, screen))
            widget->addChild(childWidget, child.z);
    }
    return widget;
}

}  // namespace

Widget* LayoutReader::widgetFromJsonFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        logWarn("LayoutReader: %s: file not found", path.c_str());
        return nullptr;
    }
    // parseLayout logs its own refusal under this path, so a null return needs no second message.
    const std::optional<LayoutDescription> layout = parseLayout(files->getString(path), path);
    if (!layout)
        return nullptr;
    return widgetFromLayout(*layout, visibleScreen());
}

Widget* LayoutReader::widgetFromLayout(const LayoutDescription& layout, const ScreenArea& screen) {
    // Without a design size the file counts as drawn for this very screen, so edges cause no
    // stretch shift. With a design width of 640 on a 720 wide screen, a root at x 320 kept to the
    // centre moves to 360, plus the screen's origin.
    const Size drawn = layout.designSize != Size() ? layout.designSize : screen.size;
    return buildWidget(layout.root, {drawn, screen.size, screen.origin}, screen);
}

// Asks the engine afresh at each call, so the engine services must be up by then; a tree already
// built does not follow later changes of the screen.
ScreenArea LayoutReader::visibleScreen() {
    EngineServices* services = EngineServices::get();
    return {services->getVisibleOrigin(), services->getVisibleSize()};
}

}  // namespace eng::ui
