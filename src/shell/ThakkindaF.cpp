/*
 * Shows the program's title and version and the maker's contact entries as labels in one bar. The
 * constructor fills them from `MakerInfo`; `BilgiAyarla` loads `MakerInfo` again later and
 * rewrites some of them, finding each label by its object name. The mail and web entries keep the
 * values read at construction.
 */
#include "shell/ThakkindaF.h"

#include "common/export_open.h"
#include "shell/shell_settings.h"
#include "shell/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

namespace {
// The object name matters beyond styling: `BilgiAyarla` looks the labels up as "Item0" to "Item4",
// so a renamed entry would no longer be updated.
QLabel* entry(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

ThakkindaF::ThakkindaF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("hakkindaF"));
    setWindowTitle(QStringLiteral("Tenbul Yazılım"));
    resize(460, 320);
    const shell::MakerInfo maker = shell::MakerInfo::load();
    auto* layout = new QVBoxLayout(this);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("JvXPBar2"));
    auto* barLayout = new QVBoxLayout(m_bar);
    auto* head = entry(m_bar, QStringLiteral("Baslik"), QStringLiteral("Hakkında"));
    head->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: #2f5fb3; padding: 4px;"));
    barLayout->addWidget(head);
    barLayout->addWidget(entry(m_bar, QStringLiteral("Item0"), shell::kProgramTitle));
    barLayout->addWidget(entry(m_bar, QStringLiteral("Item1"), shell::kAboutVersion));
    barLayout->addWidget(entry(m_bar, QStringLiteral("Item2"), QStringLiteral("     ") + shell::kVersionLine));
    barLayout->addWidget(entry(m_bar, QStringLiteral("Item3"), QStringLiteral("     Tel: ") + maker.phone));
    barLayout->addWidget(entry(m_bar, QStringLiteral("Item4"), QStringLiteral("     Gsm: ") + maker.mobile));
    // A single `arg()` fills both places of %1, so link target and visible text are the same.
    // Escaping keeps quotes and angle brackets in the value from ending the attribute or the tag.
    auto* mail = entry(m_bar, QStringLiteral("MailItem"),
                       QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(maker.mail.toHtmlEscaped()));
    auto* web = entry(m_bar, QStringLiteral("WebItem"),
                      QStringLiteral("<a href=\"%1\">%1</a>").arg(maker.web.toHtmlEscaped()));
    for (QLabel* l : {mail, web}) {
        // Only link clicks are enabled, not text selection. The label does not open links itself
        // but emits `linkActivated`.
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        l->setCursor(Qt::PointingHandCursor);
        // Links go through the desktop opener, so a test can see what would open.
        connect(l, &QLabel::linkActivated, this, [](const QString& link) { openAddressOrSay(QUrl(link)); });
        barLayout->addWidget(l);
    }
    layout->addWidget(m_bar, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Both buttons have the same caption and close the window; only their object names differ.
    for (const char* name : {"kopyala", "Button1"}) {
        auto* b = new QPushButton(QStringLiteral("KAPAT"), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, &QWidget::close);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    m_status = new shell::PanelStatusBar(this);
    layout->addWidget(m_status);
}

// Entry i of `lines` belongs to the label "Item" + i: i = 3 writes the telephone line into
// "Item3". Item0 changes from the program's title to the maker's name.
void ThakkindaF::BilgiAyarla()
{
    const shell::MakerInfo maker = shell::MakerInfo::load();
    m_status->setPanelText(1, maker.makerLine());
    const QString lines[] = {QStringLiteral("   ") + maker.name, shell::kAboutVersion,
                             QStringLiteral("     ") + shell::kVersionLine, QStringLiteral("     Tel: ") + maker.phone,
                             QStringLiteral("     Gsm: ") + maker.mobile};
    // Index 1 is left out because its version text is a constant already set in the constructor;
    // its place in `lines` keeps the later indexes matching their labels.
    for (int i : {0, 2, 3, 4})
        if (auto* l = m_bar->findChild<QLabel*>(QStringLiteral("Item%1").arg(i)))
            l->setText(lines[i]);
}

} // namespace velmora
