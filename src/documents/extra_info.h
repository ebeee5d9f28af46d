#pragma once
#include "documents/memo_writes.h"
#include "documents/sgk_forms.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace velmora::documents {

// A period cell of the grid that is no year and month: the preparation stops at that row.
class PeriodCellError : public std::runtime_error {
public:
    PeriodCellError(int row, const QString& text);
    int row() const { return m_row; }
    // The Turkish message naming the row.
    QString message() const { return m_message; }

private:
    int m_row;
    QString m_message;
};

// The template of the card that a kind fills; empty for no kind.
QString templateOfKind(ExtraKind kind);

// Whether the user may type into a cell of a grid laid out for the kind.
bool cellTypable(ExtraKind kind, int row, int column);

// The memo texts the window's "Hazırla" writes from the grid, per kind. All texts are literal.
// Kinds 1 to 3 throw PeriodCellError for a period cell that is not a year and month.
MemoWrites viziteWrites(const FormGrid& grid);
MemoWrites relativeWrites(const FormGrid& grid, ExtraKind kind, const QDate& documentDate);
MemoWrites iabWrites(const FormGrid& grid);
MemoWrites form2Writes(const FormGrid& grid);
// The writes of any kind (empty for ExtraKind::None).
MemoWrites extraInfoWrites(const FormGrid& grid, ExtraKind kind, const QDate& documentDate);

// `EkBilgi.ini` under the data root: the last Form 2 values.
QString extraInfoIniPath();
// Saves column 2 of rows 1 to 24 (section "Grid1Form2", keys "Hucre1".."Hucre24"), readable
// by the owner only. False with *error when the file cannot be written.
bool saveForm2Values(const FormGrid& grid, const QString& path, QString* error = nullptr);
// Reloads rows 2 to 24 of column 2 when the file exists (a missing key gives an empty cell).
void loadForm2Values(FormGrid& grid, const QString& path);

} // namespace velmora::documents
