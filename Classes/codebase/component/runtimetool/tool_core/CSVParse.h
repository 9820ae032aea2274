#pragma once
// Reader of the comma-separated tool configuration files.

#include <string>
#include <vector>

#include "engine/core/Ref.h"

/// The rows of a comma-separated file, header first. Rows end with CR LF or CR alone; a field
/// that begins with a double quote runs to the next double quote (no escapes), any other field
/// to the next comma. Columns are found by their header cell, so they may come in any order.
class CSVParse : public eng::Ref {
public:
    /// The whole file found through the engine's file lookup; null when it cannot be read.
    static CSVParse* create(const std::string& path);
    /// A reader of text already in memory (the same rules as a file).
    static CSVParse* createWithText(const std::string& text);

    CSVParse() = default;
    bool init(const std::string& text);

    /// Rows, header included.
    int getRows() const { return static_cast<int>(m_Rows.size()); }
    /// The cell of `row` in the column whose header is `name`; empty when either is missing.
    std::string getDatas(int row, const std::string& name) const;
    /// The index of the first header cell equal to `name` (byte for byte), or -1; -1 too when
    /// `row` does not exist.
    int findColsData(int row, const std::string& name) const;
    /// The cell at `row`, `column`; empty when out of range.
    std::string getData(int row, int column) const;

    /// The separator between fields.
    static constexpr char kSeparator = ',';

    /// The fields of one row.
    static std::vector<std::string> splitRow(const std::string& row);

private:
    std::vector<std::vector<std::string>> m_Rows;
};
