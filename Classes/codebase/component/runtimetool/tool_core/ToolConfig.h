#pragma once
// The rows of a tool configuration file as records a stage layer builds its tools from.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {
class Node;
}
class CSVParse;
class Tool;
class ToolPageControl;
class ToolBean;

/// One tool as its configuration row describes it.
struct ToolConfigRow {
    std::string defaultImg;
    std::string selectImg;
    std::string useImg;
    /// Shelf page counted from 1; 0 when the cell has no leading digits.
    int page = 0;
    std::string defaultEffect;
    std::string beforeEffect;
    std::string usingEffect;
    std::string afterEffect;
    std::string clickEffect;
    std::string logic;
    std::string particle;
    std::string boneName;
    std::string soundLoop;
    std::string soundClick;
    /// Normalised points of the use picture; (0, 0) when the cell is empty or unreadable.
    eng::Vec2 dragPoint;
    eng::Vec2 responsePoint;
    eng::Vec2 actionPoint;
    std::string targetPath;
    std::string brushPath;
    /// The file row it came from (0 is the header).
    int fileRow = 0;

    /// A new logic record with `target` and the row's six logic strings.
    ToolBean* createBean(eng::Node* target) const;
    /// A new tool from the row's pictures and points, with its effect and logic names and the
    /// tool itself registered with the tool manager; null when its pictures do not load.
    Tool* createTool() const;
};

namespace ToolConfig {

/// The tool rows of the file at `path`, in file order. A file that cannot be read gives none.
/// A row without a normal picture, or with a page beyond any shelf (more than 1000 either side
/// of 0), cannot make a tool: it is logged and skipped.
std::vector<ToolConfigRow> readRows(const std::string& path);

/// The tool rows of a reader; `source` names it in log lines.
std::vector<ToolConfigRow> readRows(const CSVParse& reader, const std::string& source);

/// A tool shelf `shelfHeight` high holding one registered tool per row of the file at `path`,
/// on the row's page, each with a record working on `target`; `pageChange` hears the shelf's
/// page changes. Null only when the shelf itself cannot be made.
ToolPageControl* buildShelf(const std::string& path, float shelfHeight, float marginBottom,
                            eng::Node* target, std::function<void(int)> pageChange);

/// The start of a tool scene: the tool manager, emptied, goes onto `contentLayer` under the
/// shelf's z-order.
void registerToolManager(eng::Node* contentLayer);

/// Stands `shelf` on the screen's bottom edge, centred, hands it to `attach` to be added to
/// the scene, then opens `page` (counted from 1) and shows the page dots.
void placeShelf(ToolPageControl* shelf, int page,
                const std::function<void(ToolPageControl*)>& attach);

}  // namespace ToolConfig
