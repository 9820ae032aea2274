/*
 * Turns a tool configuration file into a shelf of tools and sets up the manager and shelf for a
 * scene. Each data row is read into a ToolConfigRow, checked for a picture and a plausible page,
 * then made into a Tool plus the ToolBean its logic works from. Rows that fail a check are logged
 * and skipped, so one bad line does not stop the rest. Effect and logic names are exchanged for
 * indexes in the shared ToolManager while each tool is created.
 */
#include "codebase/component/runtimetool/tool_core/ToolConfig.h"

#include <cstdlib>

#include "codebase/component/runtimetool/tool_core/CSVParse.h"
#include "codebase/component/runtimetool/tool_core/FrameWorkHelper.h"
#include "codebase/component/runtimetool/tool_core/Tool.h"
#include "codebase/component/runtimetool/tool_core/ToolBean.h"
#include "codebase/component/runtimetool/tool_core/ToolManager.h"
#include "codebase/component/runtimetool/tool_core/ToolPageControl.h"
#include "codebase/core/AdapterScreen.h"
#include "engine/core/Log.h"

namespace {

// No shelf comes near this many pages (each needs a row); a larger number is a typing mistake,
// and the shelf's 0-based page arithmetic must not overflow.
constexpr long kMaxPage = 1000;
// Just under the shelf, which the scenes add at 50.
constexpr int kManagerZOrder = 49;

// The "page" cell read like the engine's string-to-integer conversion: leading digits, 0 when
// there are none. False for a page no shelf can have.
bool readPage(const std::string& cell, int& page) {
    // "12a" reads as 12 and an empty cell as 0. A number too large for long is clamped by strtol
    // to the limit of the type, which the range check below then refuses.
    const long value = std::strtol(cell.c_str(), nullptr, 10);
    if (value < -kMaxPage || value > kMaxPage)
        return false;
    page = static_cast<int>(value);
    return true;
}

// A point cell; an empty cell is (0, 0) silently, an unreadable one is logged.
eng::Vec2 readPoint(const CSVParse& reader, int row, const char* column,
                    const std::string& source) {
    std::string cell = reader.getDatas(row, column);
    bool ok = false;
    eng::Vec2 point = FrameWorkHelper::pointFromString(cell, &ok);
    // An empty cell also leaves ok false, so the second test is what keeps optional points out of
    // the log.
    if (!ok && !cell.empty())
        eng::logWarn("%s row %d: %s \"%s\" is not a point, using (0, 0)", source.c_str(), row,
                     column, cell.c_str());
    return point;
}

ToolConfigRow readRow(const CSVParse& reader, int row, const std::string& source) {
    // A column missing from the header reads as an empty string, the same as an empty cell.
    auto cell = [&](const char* column) { return reader.getDatas(row, column); };
    ToolConfigRow r;
    // Counted with the header as row 0, so the first data row is 1, as in the log messages.
    r.fileRow = row;
    r.defaultImg = cell("defaultImg");
    r.selectImg = cell("selectImg");
    r.useImg = cell("useImg");
    r.defaultEffect = cell("defaultEffect");
    r.beforeEffect = cell("beforeEffect");
    r.usingEffect = cell("usingEffect");
    r.afterEffect = cell("afterEffect");
    r.clickEffect = cell("clickEffect");
    r.logic = cell("logic");
    r.particle = cell("particle");
    r.boneName = cell("boneName");
    r.soundLoop = cell("soundLoop");
    r.soundClick = cell("soundClick");
    r.dragPoint = readPoint(reader, row, "dragPoint", source);
    r.responsePoint = readPoint(reader, row, "responsePoint", source);
    r.actionPoint = readPoint(reader, row, "actionPoint", source);
    r.targetPath = cell("targetPath");
    r.brushPath = cell("brushPath");
    return r;
}

}  // namespace

ToolBean* ToolConfigRow::createBean(eng::Node* target) const {
    ToolBean* bean = ToolBean::create();
    // The bean does not retain the target, so the node must outlive every use the logic makes of
    // it.
    bean->m_Target = target;
    bean->particle = particle;
    bean->boneName = boneName;
    bean->targetPath = targetPath;
    bean->brushPath = brushPath;
    bean->soundLoop = soundLoop;
    bean->soundClick = soundClick;
    return bean;
}

Tool* ToolConfigRow::createTool() const {
    Tool* tool = Tool::create(defaultImg, selectImg, useImg);
    if (!tool)
        return nullptr;
    // The three points are set unconditionally, so an empty dragPoint or responsePoint cell puts
    // (0, 0), a corner of the picture, in place of the tool's default centre (0.5, 0.5).
    tool->setDragPoint(dragPoint);
    tool->setResponsePoint(responsePoint);
    tool->setActionPoint(actionPoint);
    ToolManager* manager = ToolManager::getInstance();
    // The manager trades each name for an index that the tool keeps; Tool::refreshLogic takes such
    // an index to fetch a logic object.
    tool->m_DefaultEffectIndex = manager->addDefaultEffect(defaultEffect);
    tool->m_BeforeEffectIndex = manager->addBeforeEffect(beforeEffect);
    tool->m_UsingEffectIndex = manager->addUsingEffect(usingEffect);
    tool->m_AfterEffectIndex = manager->addAfterEffect(afterEffect);
    tool->m_ClickEffectIndex = manager->addClickEffect(clickEffect);
    tool->m_LogicIndex = manager->addLogic(logic);
    manager->registerTool(tool);
    return tool;
}

namespace ToolConfig {

std::vector<ToolConfigRow> readRows(const CSVParse& reader, const std::string& source) {
    std::vector<ToolConfigRow> rows;
    // Row 0 is the header. A file with no rows, or with the header alone, gives an empty list.
    for (int row = 1; row < reader.getRows(); ++row) {
        ToolConfigRow r = readRow(reader, row, source);
        // Tool::create refuses an empty normal picture, so such a row is dropped here, where its
        // row number can still be logged.
        if (r.defaultImg.empty()) {
            eng::logWarn("%s row %d: no defaultImg, the row makes no tool", source.c_str(), row);
            continue;
        }
        const std::string page = reader.getDatas(row, "page");
        if (!readPage(page, r.page)) {
            eng::logWarn(
                "%s row %d: page \"%s\" is out of range (-%ld to %ld), the row makes no tool",
                source.c_str(), row, page.c_str(), kMaxPage, kMaxPage);
            continue;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ToolConfigRow> readRows(const std::string& path) {
    CSVParse* reader = CSVParse::create(path);
    if (!reader)
        return {};
    // The path doubles as the source name shown in the warnings.
    return readRows(*reader, path);
}

ToolPageControl* buildShelf(const std::string& path, float shelfHeight, float marginBottom,
                            eng::Node* target, std::function<void(int)> pageChange) {
    ToolPageControl* shelf = ToolPageControl::create(shelfHeight);
    if (!shelf)
        return nullptr;
    shelf->setMarginBottom(marginBottom);
    shelf->setPageChangeCall(std::move(pageChange));
    // An unreadable file yields no rows, so the caller then gets an empty shelf rather than null.
    for (const ToolConfigRow& row : readRows(path)) {
        Tool* tool = row.createTool();
        if (!tool)
            continue;
        // Pages count from 1 in the file and from 0 on the shelf: page 1 goes to index 0, while an
        // empty page cell, read as 0, is passed as -1.
        shelf->addTool(tool, row.page - 1);
        tool->setLogicData(row.createBean(target));
    }
    return shelf;
}

void registerToolManager(eng::Node* contentLayer) {
    ToolManager* manager = ToolManager::getInstance();
    // The manager is a shared instance, so it is cleared before being bound to this scene's layer.
    manager->clear(true);
    manager->registerManager(contentLayer, kManagerZOrder);
}

void placeShelf(ToolPageControl* shelf, int page,
                const std::function<void(ToolPageControl*)>& attach) {
    shelf->setIgnoreAnchorPointForPosition(false);
    // The anchor is the middle of the bottom edge, so the position below places that point; x 320
    // is half the 640 design width.
    shelf->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    _G_SetPositon(shelf, 320, 110, kBorderNone, kBorderBottom);
    // The callback receives a shelf that is already positioned but has no page or indicator set
    // yet. It must hold a callable, since calling an empty std::function throws.
    attach(shelf);
    shelf->setPage(page);
    shelf->setIndicate("content/point_2.png", "content/point_1.png");
}

}  // namespace ToolConfig
