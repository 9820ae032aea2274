#include "codebase/component/runtimetool/tool_core/CSVParse.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

// Cuts the content at every CR; the LF of a CR LF pair starts the next piece and is dropped.
// Empty rows are skipped.
std::vector<std::string> cutRows(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = 0;
    bool first = true;
    // The `<=` lets a text that ends in CR take one last, empty turn. For "a,b\r\n1,2\r\n" the
    // pieces are "a,b", "\n1,2" and "\n"; without their LF the last one is empty and is skipped,
    // leaving two rows.
    while (start <= text.size()) {
        size_t cr = text.find('\r', start);
        size_t end = cr == std::string::npos ? text.size() : cr;
        std::string piece = text.substr(start, end - start);
        // The first piece has no CR before it, so an LF at its start is content and stays.
        if (!first && !piece.empty() && piece[0] == '\n')
            piece.erase(0, 1);
        if (!piece.empty())
            rows.push_back(std::move(piece));
        first = false;
        if (cr == std::string::npos)
            break;
        start = cr + 1;
    }
    return rows;
}

// An LF not preceded by a CR: a line end of an editor that writes LF alone.
bool hasLoneLineFeed(const std::string& text) {
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1)) {
        if (lf == 0 || text[lf - 1] != '\r')
            return true;
    }
    return false;
}

}  // namespace

CSVParse* CSVParse::create(const std::string& path) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        eng::logWarn("CSVParse: cannot read \"%s\"", path.c_str());
        return nullptr;
    }
    const std::string text = files->getString(path);
    // Such a file reads as one broken row, so its tools are silently missing otherwise.
    if (hasLoneLineFeed(text))
        eng::logWarn(
            "CSVParse: \"%s\" has line ends of LF alone; only CR LF or CR ends a row, so "
            "its lines run together into one row",
            path.c_str());
    return createWithText(text);
}

CSVParse* CSVParse::createWithText(const std::string& text) {
    return eng::createWithInit<CSVParse>(text);
}

bool CSVParse::init(const std::string& text) {
    m_Rows.clear();
    for (const std::string& row : cutRows(text))
        m_Rows.push_back(splitRow(row));
    return true;
}

std::vector<std::string> CSVParse::splitRow(const std::string& row) {
    std::vector<std::string> fields;
    const size_t n = row.size();
    size_t pos = 0;
    while (true) {
        if (pos < n && row[pos] == '"') {
            size_t close = row.find('"', pos + 1);
            if (close == std::string::npos) {
                // An unclosed quote gives an empty value; what follows it is read as plain fields.
                fields.emplace_back();
                ++pos;
                continue;
            }
            fields.push_back(row.substr(pos + 1, close - pos - 1));
            // A quoted field at the end of the row stops here. Otherwise at least one character
            // follows the quote, so `pos` can reach `n` but not pass it, and `substr(pos)` stays
            // valid: the row `"1,2",` gives "1,2" and then an empty field.
            if (close + 1 >= n)
                break;
            pos = close + 2;  // the closing quote and the separator after it
            continue;
        }
        size_t comma = row.find(kSeparator, pos);
        if (comma == std::string::npos) {
            fields.push_back(row.substr(pos));
            break;
        }
        fields.push_back(row.substr(pos, comma - pos));
        pos = comma + 1;
    }
    return fields;
}

int CSVParse::findColsData(int row, const std::string& name) const {
    // An existing row also proves that the table is not empty, which `front()` needs.
    if (row < 0 || row >= getRows())
        return -1;
    const std::vector<std::string>& header = m_Rows.front();
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string CSVParse::getData(int row, int column) const {
    if (row < 0 || row >= getRows() || column < 0)
        return std::string();
    const std::vector<std::string>& cells = m_Rows[row];
    // Rows keep their own length, so one shorter than the header gives empty cells for its missing
    // columns.
    return static_cast<size_t>(column) < cells.size() ? cells[column] : std::string();
}

std::string CSVParse::getDatas(int row, const std::string& name) const {
    // An unknown name arrives as column -1, which `getData` answers with an empty string.
    return getData(row, findColsData(row, name));
}
