/*
 * Edits the users and the master password. `reload` fills the grid from the store and ends it with
 * an empty row; `OKBtnClick` goes through the rows and adds or updates each by the id kept on its
 * code cell. A newly typed password waits under its own role on the password cell until the save
 * hands it over. `m_filling` marks changes made by the code itself, so that they are not taken for
 * typing.
 */
#include "shell/TsifreF.h"

#include "common/connections.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/first_run.h"
#include "shell/users.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {
// The order must match the header labels in the constructor, and the count the 4 columns used
// there and in `addEmptyRow`.
enum Column { ColCode, ColPassword, ColFirst, ColLast };
// Kept on the code cell. A cell without it reads as 0, which means the row is not stored yet.
constexpr int kIdRole = Qt::UserRole;
// Kept on the password cell. An invalid value means no new password was typed.
constexpr int kNewPasswordRole = Qt::UserRole + 1;
// The same six characters for every user, so the cell does not show a password's length.
const QString kMask = QStringLiteral("******");

// The password column: typed masked; the typed text is kept beside the cell, the cell
// itself only ever shows the mask.
class PasswordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        // Kept as a hash of any length: a password is taken whole, never cut.
        e->setEchoMode(QLineEdit::Password);
        return e;
    }
    // The box starts empty instead of with the cell's mask, which would otherwise be taken for a
    // typed password.
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        static_cast<QLineEdit*>(editor)->clear();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString typed = static_cast<QLineEdit*>(editor)->text();
        if (typed.isEmpty())
            return; // nothing typed: the stored password stays
        // The typed text goes in before the mask. In the last row it is the mask that makes the
        // cell's text non-empty, so entering a password there first also brings the next empty
        // row.
        model->setData(index, typed, kNewPasswordRole);
        model->setData(index, kMask, Qt::DisplayRole);
    }
};
} // namespace

TsifreF::TsifreF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("sifreF"));
    setWindowTitle(QStringLiteral("Tenbul Şifre İşlemleri"));
    resize(620, 420);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Kullanıcı Kodu"), QStringLiteral("Şifre"), QStringLiteral("Adı"),
                                       QStringLiteral("Soyadı")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The grid does not take ownership of a column delegate, so the delegate gets the grid as its
    // parent.
    m_grid->setItemDelegateForColumn(ColPassword, new PasswordDelegate(m_grid));
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Typing into the last row starts a new user: keep one empty row below it.
        if (!m_filling && item->row() == m_grid->rowCount() - 1 && !item->text().isEmpty())
            addEmptyRow();
    });

    auto* masterRow = new QHBoxLayout;
    masterRow->addWidget(new QLabel(QStringLiteral("Master Şifre"), this));
    m_master = new QLineEdit(this);
    m_master->setObjectName(QStringLiteral("JvDotNetDBEdit1"));
    // Kept as a hash of any length: the master password is taken whole, never cut.
    m_master->setEchoMode(QLineEdit::Password);
    masterRow->addWidget(m_master);
    auto* changeMaster = new QPushButton(QStringLiteral("Master   Şifreyi  Değiştir"), this);
    changeMaster->setObjectName(QStringLiteral("JvXPButton2"));
    masterRow->addWidget(changeMaster);
    layout->addLayout(masterRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Sakla"), this);
    save->setObjectName(QStringLiteral("OKBtn"));
    auto* remove = new QPushButton(QStringLiteral("Sil"), this);
    remove->setObjectName(QStringLiteral("SilBtn"));
    buttons->addWidget(remove);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("JvXPButton1"));
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(changeMaster, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteCurrentUser(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Each cell gets an item, because `item()` returns null for a cell without one. The flag is put
// back to its former value, not just cleared: `reload` calls this while its own filling is still
// going on.
void TsifreF::addEmptyRow()
{
    const bool was = m_filling;
    m_filling = true;
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    for (int c = 0; c < 4; ++c)
        m_grid->setItem(r, c, new QTableWidgetItem);
    m_filling = was;
}

// Rebuilds every row from the store, so typing that was not saved is dropped. Two stored users
// give three rows: 0 and 1 with their ids, 2 empty.
void TsifreF::reload()
{
    // Without the flag, setting a stored code in the row just inserted would look like typing in
    // the last row and add an empty row each time.
    m_filling = true;
    m_grid->setRowCount(0);
    const shell::UserStore store(connections().db(Conn::Genel));
    for (const shell::UserRow& u : store.users()) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        auto* code = new QTableWidgetItem(u.code);
        code->setData(kIdRole, u.id);
        m_grid->setItem(r, ColCode, code);
        m_grid->setItem(r, ColPassword, new QTableWidgetItem(kMask));
        m_grid->setItem(r, ColFirst, new QTableWidgetItem(u.firstName));
        m_grid->setItem(r, ColLast, new QTableWidgetItem(u.lastName));
    }
    addEmptyRow();
    m_master->clear();
    m_filling = false;
}

// Writes row by row and stops at the first refused one. If row 2 is new and has no password, rows
// 0 and 1 are already stored when this returns false; a repeated save updates them again.
bool TsifreF::OKBtnClick()
{
    shell::UserStore store(connections().db(Conn::Genel));
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // Codes and names are trimmed, a missing cell reads as empty; the password below is taken
        // as typed, spaces included.
        auto text = [&](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text().trimmed() : QString(); };
        const int id = m_grid->item(r, ColCode) ? m_grid->item(r, ColCode)->data(kIdRole).toInt() : 0;
        const QVariant typed = m_grid->item(r, ColPassword) ? m_grid->item(r, ColPassword)->data(kNewPasswordRole) : QVariant();
        if (id == 0) {
            // The empty row at the end is normal and skipped; one filled cell is enough to make it
            // a new user.
            if (text(ColCode).isEmpty() && text(ColFirst).isEmpty() && text(ColLast).isEmpty() && typed.isNull())
                continue;
            // A user without a password could log in with an empty box: refused.
            if (typed.toString().isEmpty()) {
                prompter().warning(shell::kMsgEmptyPassword);
                m_grid->setCurrentCell(r, ColPassword);
                return false;
            }
            int newId = 0;
            store.addUser(text(ColCode), typed.toString(), text(ColFirst), text(ColLast), &newId);
            m_filling = true;
            // With the new id on the cell, the next save updates this user instead of adding a
            // second one.
            m_grid->item(r, ColCode)->setData(kIdRole, newId);
        } else {
            // Runs for every stored row, changed or not; the password is passed only when a new
            // one was typed.
            store.updateUser(id, text(ColCode), text(ColFirst), text(ColLast),
                             typed.isNull() ? std::nullopt : std::optional<QString>(typed.toString()));
            m_filling = true;
        }
        // Drops the plain text once it is stored, so that a later save does not set the password
        // again.
        m_grid->item(r, ColPassword)->setData(kNewPasswordRole, QVariant());
        m_filling = false;
    }
    return true;
}

// An empty box is refused and gets the focus; otherwise the text is stored untrimmed and the box
// cleared.
bool TsifreF::JvXPButton2Click()
{
    const QString typed = m_master->text();
    if (typed.isEmpty()) {
        prompter().warning(shell::kMsgEmptyMaster);
        m_master->setFocus();
        return false;
    }
    shell::UserStore(connections().db(Conn::Genel)).setMaster(typed);
    m_master->clear();
    return true;
}

bool TsifreF::deleteCurrentUser()
{
    const int r = m_grid->currentRow();
    const QTableWidgetItem* code = r >= 0 ? m_grid->item(r, ColCode) : nullptr;
    const int id = code ? code->data(kIdRole).toInt() : 0;
    if (id == 0) // a row not saved yet: nothing stored to delete
        return false;
    if (prompter().yesNo(QStringLiteral("%1 kullanıcısı silinsin mi?").arg(code->text())) != Answer::Yes)
        return false;
    // The store decides whether the user may go; it gets the code of the logged-in user for that
    // check.
    switch (shell::UserStore(connections().db(Conn::Genel)).removeUser(id, session().userCode())) {
    case shell::UserRemoval::LastUser: prompter().warning(shell::kMsgLastUser); return false;
    case shell::UserRemoval::LoggedIn: prompter().warning(shell::kMsgLoggedInUser); return false;
    // The user is already gone: the grid is brought up to date, but this call deleted nothing,
    // hence false.
    case shell::UserRemoval::Missing: reload(); return false;
    case shell::UserRemoval::Removed: break;
    }
    reload();
    return true;
}

} // namespace velmora
