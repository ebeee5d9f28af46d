/*
 * Lets the clerk keep the list of leave reasons and tells the owner of the window about it.
 * Additions and deletions go to m_reasons first; showItems then redraws the box from there, and
 * izinSekliAyarla passes the same list to the m_changed callback. The list box is only a picture
 * of m_reasons in the same order, which is what lets a row number serve as the index to delete.
 */
#include "leave/TizinnedenleriF.h"

#include "common/checked_entry.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace velmora::leave {

TizinnedenleriF::TizinnedenleriF(Changed changed, QString path, QWidget* parent)
    : QWidget(parent), m_reasons(std::move(path)), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("izinnedenleriF"));
    setWindowTitle(QStringLiteral("İzin Nedenleri"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("İzin Nedeni"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("islemTuruEdit"));
    // A reason is kept in 50 characters: a longer one is refused by the caption, never cut.
    markTextEntry(m_text, QStringLiteral("İzin Nedeni"), 50);
    top->addWidget(m_text, 1);
    auto* add = namedButton(QStringLiteral("EKLE"), QStringLiteral("Button1"), this);
    markSaveAction(add);
    top->addWidget(add);
    v->addLayout(top);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    auto* del = new QAction(QStringLiteral("Kaydı Sil"), m_list);
    del->setObjectName(QStringLiteral("KaydSil1"));
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_list->addAction(del);
    v->addWidget(m_list, 1);
    connect(add, &QPushButton::clicked, this, &TizinnedenleriF::add);
    connect(m_text, &QLineEdit::returnPressed, this, &TizinnedenleriF::add);
    connect(del, &QAction::triggered, this, &TizinnedenleriF::removeSelected);
    resize(360, 320);
    showItems();
}

void TizinnedenleriF::showItems()
{
    m_list->clear();
    m_list->addItems(m_reasons.items());
}

void TizinnedenleriF::izinSekliAyarla()
{
    // The callback may be left empty; the window then works on its own list alone.
    if (m_changed)
        m_changed(m_reasons.items());
}

void TizinnedenleriF::add()
{
    const QString text = m_text->text();
    // An empty box is passed over without a word; a text over the limit is stopped by
    // checkedEntriesReadable.
    if (text.isEmpty() || !checkedEntriesReadable({m_text}))
        return;
    // A reason that is not taken stays in the box for correction. The callback below runs in both
    // cases.
    if (m_reasons.add(text)) {
        m_text->clear();
        showItems();
    }
    izinSekliAyarla();
}

void TizinnedenleriF::removeSelected()
{
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteReason)) != Answer::Yes)
        return;
    // Rows match the indexes of m_reasons because showItems adds the items unsorted.
    m_reasons.removeAt(m_list->currentRow());
    showItems();
    izinSekliAyarla();
}

void TizinnedenleriF::keyPressEvent(QKeyEvent* e)
{
    // The focus test keeps Delete from removing a reason while another control is in use.
    if (e->key() == Qt::Key_Delete && m_list->hasFocus()) {
        removeSelected();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace velmora::leave
