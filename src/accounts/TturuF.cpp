/*
 * Shows the list of kinds with an entry line above it and lets the user add one or delete the
 * selected one. The kinds themselves are kept behind KindList: the slots change them there,
 * reload() fills the widget again from KindList::load(), and the RefillKinds hook lets the other
 * windows follow. The list widget is a plain copy in the same order, so the position of a row in
 * it serves as the index for removeAt.
 */
#include "accounts/TturuF.h"

#include "accounts/kinds.h"
#include "common/checked_entry.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "shell/hooks.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace velmora::accounts {

TturuF::TturuF(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("turuF"));
    setWindowTitle(QStringLiteral("Tahakkuk Ödeme Türleri"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Türü"), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("islemTuruEdit"));
    // A kind is kept in 30 characters: a longer one is refused by the caption, never cut.
    markTextEntry(m_edit, QStringLiteral("Türü"), 30);
    row->addWidget(m_edit, 1);
    auto* add = namedButton(QStringLiteral("EKLE"), QStringLiteral("Button1"), this);
    markSaveAction(add);
    row->addWidget(add);
    layout->addLayout(row);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* del = new QAction(QStringLiteral("Kaydı Sil"), m_list);
    del->setObjectName(QStringLiteral("KaydiSil1"));
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    // Delete removes a kind only while the list itself has the focus; in the entry line the key
    // still deletes characters.
    del->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(del);
    layout->addWidget(m_list, 1);
    connect(add, &QPushButton::clicked, this, &TturuF::Ekle);
    connect(m_edit, &QLineEdit::returnPressed, this, &TturuF::Ekle);
    connect(del, &QAction::triggered, this, &TturuF::KaydiSil);
    resize(360, 420);
    reload();
}

void TturuF::reload()
{
    m_list->clear();
    m_list->addItems(KindList::load());
}

void TturuF::Ekle()
{
    const QString text = m_edit->text();
    if (!checkedEntriesReadable({m_edit}))
        return;
    QString error;
    switch (KindList::add(text, &error)) {
    // Empty input ends here without a message or a refresh. The other results go on to reload(),
    // and Added alone clears the entry, so a refused text stays there to be corrected.
    case KindList::AddResult::Empty: return;
    case KindList::AddResult::Exists: prompter().info(QString::fromUtf8(kMsgKindExists)); break;
    case KindList::AddResult::Added: m_edit->clear(); break;
    case KindList::AddResult::WriteFailed: prompter().error(error); break;
    case KindList::AddResult::BadLetters: prompter().warning(error); break;
    }
    reload();
    shell::Hooks::run(shell::hook::RefillKinds);
}

void TturuF::KaydiSil()
{
    // Taken before the question is asked. With no row selected it is -1: the question still
    // appears, but a Yes deletes nothing and just refreshes.
    const int row = m_list->currentRow();
    if (prompter().yesNo(QStringLiteral("Kaydı silmek istediğinize eminmisiniz?")) != Answer::Yes)
        return;
    QString error;
    if (row >= 0 && !KindList::removeAt(row, &error) && !error.isEmpty())
        prompter().error(error);
    reload();
    shell::Hooks::run(shell::hook::RefillKinds);
}

} // namespace velmora::accounts
