/*
 * Builds a plain text window that its callers fill through memo(). It empties and hides itself
 * when the session says that its records no longer hold.
 */
#include "shell/TRaporMemoF.h"

#include "common/session.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TRaporMemoF::TRaporMemoF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("RaporMemoF"));
    setWindowTitle(QStringLiteral("Velmora - Raporlama İşlemi"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("JvDotNetMemo1"));
    m_memo->setReadOnly(true);
    // Characters of equal width keep columns that are padded with spaces in line.
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_memo, 1);
    // The details of a person of the earlier company or year are not left on show in the next.
    connect(&session(), &Session::recordsInvalidated, this, [this] {
        // Hiding alone would keep the old text in the box, ready to appear at the next show.
        m_memo->clear();
        hide();
    });
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("Kapat"));
    // Closing only hides the window, as it is not set to be deleted on close, so the text stays
    // until it is replaced or cleared.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

} // namespace velmora
