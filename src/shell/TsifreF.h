#pragma once
#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace velmora {

// The users window: users with their passwords, and the master password. Passwords are
// typed masked and stored only as hashes; the grid never shows one.
class TsifreF : public QWidget {
    Q_OBJECT
public:
    explicit TsifreF(QWidget* parent = nullptr);

    // Opens the tables: fills the grid from `sifreli` (with one empty row for a new user).
    void reload();
    // "Sakla": stores changed and new rows; false when a row was refused (message shown).
    bool OKBtnClick();
    // "Master   Şifreyi  Değiştir".
    bool JvXPButton2Click();
    // "Sil": deletes the current row's user after a question; never the last user, never the
    // one logged in. True when a row was deleted.
    bool deleteCurrentUser();

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* masterEdit() const { return m_master; }

private:
    void addEmptyRow();
    QTableWidget* m_grid;
    QLineEdit* m_master;
    bool m_filling = false;
};

} // namespace velmora
