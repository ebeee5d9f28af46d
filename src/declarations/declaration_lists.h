#pragma once
#include "declarations/declaration.h"
#include "declarations/outputs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::declarations {

// The four tab-separated lists the e-declaration client imports: one record a line, fields by
// TAB, CR LF after every line, Windows-1254. Amount fields are "#,###.00" of the cell's number;
// other fields are the cell's text, with a TAB or line break in it written as a blank so the
// fields of the line never shift.
enum class ListKind { Payments, Taxable, Sgk, Workplaces };

// One line of a list from its fields.
QString listLine(const QStringList& fields);
// An amount field: the number rounded to two decimals, "#,###.00" (zero is ",00").
QString listAmount(double value);
// The bytes of a list file from its lines (0 bytes for none).
QByteArray listFileBytes(const QStringList& lines);

QStringList paymentListLines(const Declaration& d);    // MUHODEME, 14 fields
QStringList taxableListLines(const Declaration& d);    // MUHVERGI, 3 fields
QStringList sgkListLines(const Declaration& d);        // MUHSGK, 36 fields
QStringList workplaceListLines(const Declaration& d);  // MUHSGKIsyeri, 8 fields
QStringList listLines(const Declaration& d, ListKind kind);

// The file name a list's dialog proposes: "MUHODEME " + company code + working month.
QString proposedListName(ListKind kind, const OutputContext& ctx);

inline const QString kMsgListExists = QStringLiteral("Dosya mevcut Üzerine kayıt edilsinmi?");

// A list's dialog tail: the chosen file (".txt"), the overwrite question, the file and the
// success message naming the company. True when written.
bool writeList(const QStringList& lines, ListKind kind, const OutputContext& ctx, const SavePathChooser& choose);

} // namespace velmora::declarations
