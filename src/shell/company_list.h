#pragma once
#include <QString>

namespace velmora::shell {

// What a pick in the company list is for.
enum class CompanyPickerMode {
    Login = 0,         // the main window's company code
    CopyPersonnel = 1, // the target company of copying personnel
    PayrollOther = 2,  // the other company of the payroll window's account transfer
};

// The listed companies: which rows and in which order. Only the three listed fields can
// order the list, so nothing typed or clicked reaches the statement.
class CompanyListQuery {
public:
    bool showPassive = false;
    QString orderField = QStringLiteral("firmaadi");
    // The list starts ascending by name, so the first click on a title turns it round.
    QString direction = QStringLiteral("ASC"); // "ASC" or "DESC"

    // A click on a column title: "DESC" after "ASC", "ASC" after "DESC" or nothing.
    // False (and nothing changed) for a field the list does not show.
    bool clickTitle(const QString& field);

    QString sql() const;

    static bool isListedField(const QString& field);
};

// The passive-companies choice, kept in `Yedekler.dan` (section `OtoYedekler`, key `Pasifler`:
// "1" shown, "2" hidden).
bool readShowPassive();
bool writeShowPassive(bool show);

} // namespace velmora::shell
