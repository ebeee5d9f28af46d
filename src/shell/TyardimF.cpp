/*
 * Shows help texts in a browser box, chosen by topic in a list or asked for by another window.
 * Each topic carries its file name as item data, which `ComboBox1Change` passes to `loadHelp`.
 * Other windows come in through `showHelpFile`, which fetches the one registered window and calls
 * its `showHelp`.
 */
#include "shell/TyardimF.h"

#include "shell/help_topics.h"
#include "shell/status_bar.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace velmora {

TyardimF::TyardimF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("yardimF"));
    setWindowTitle(QStringLiteral("Velmora - Yardım"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Yardım Alınacak Konuyu Seçin"), this));
    m_topics = new QComboBox(this);
    m_topics->setObjectName(QStringLiteral("ComboBox1"));
    for (const shell::HelpTopic& t : shell::helpTopics())
        m_topics->addItem(t.title, t.file);
    top->addWidget(m_topics, 1);
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("JvXPButton3"));
    top->addWidget(close);
    layout->addLayout(top);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("RichEdit1"));
    m_text->setOpenExternalLinks(false);
    layout->addWidget(m_text, 1);
    m_status = new shell::PanelStatusBar(this);
    layout->addWidget(m_status);
    // Connected after the topics are added: the first item added becomes current and would
    // otherwise load its text during construction.
    connect(m_topics, &QComboBox::currentIndexChanged, this, &TyardimF::ComboBox1Change);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TyardimF::ComboBox1Change(int index)
{
    // The index is -1 when no topic is selected.
    if (index >= 0)
        loadHelp(m_topics->itemData(index).toString());
}

// When the text cannot be loaded, returns false and leaves the earlier one on screen. Leading
// spaces do not count in the check below: "  <p>" is shown as HTML, "a < b" as plain text.
bool TyardimF::loadHelp(const QString& file)
{
    const std::optional<QString> text = shell::loadHelpText(file);
    if (!text)
        return false;
    // A help text is HTML when it starts with a tag, plain text otherwise.
    if (text->trimmed().startsWith(u'<'))
        m_text->setHtml(*text);
    else
        m_text->setPlainText(*text);
    return true;
}

// The window opens even when the file cannot be loaded. The topic list is not moved to the file
// shown.
void TyardimF::showHelp(const QString& file)
{
    shell::showWindow(this);
    loadHelp(file);
}

QString TyardimF::text() const { return m_text->toPlainText(); }

// Can be null, which `showHelpFile` checks.
TyardimF* yardimF() { return shell::WindowRegistry::get<TyardimF>(QStringLiteral("yardimF")); }

void showHelpFile(const QString& file)
{
    if (TyardimF* w = yardimF())
        w->showHelp(file);
}

} // namespace velmora
