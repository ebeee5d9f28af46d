#include "shell/status_bar.h"

#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/shell_settings.h"
#include "shell/windows.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>

namespace velmora::shell {

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    const int widths[] = {10, 400, 50};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setMinimumWidth(widths[i]);
        addWidget(l, i == 2 ? 1 : 0);
        m_panels << l;
    }
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QString PanelStatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

void PanelStatusBar::showProgramLines()
{
    setPanelText(1, MakerInfo::load().makerLine());
    setPanelText(2, kVersionLine);
}

QStringList statusLineWindows()
{
    return {QStringLiteral("BordroFor"),    QStringLiteral("bordroraporF"),        QStringLiteral("avansF"),
            QStringLiteral("aylikpunajF"),  QStringLiteral("bireyselF"),           QStringLiteral("bolumF"),
            QStringLiteral("genelbilf"),    QStringLiteral("girisF"),              QStringLiteral("girisRF"),
            QStringLiteral("gorevF"),       QStringLiteral("isyeriF"),             QStringLiteral("izinucretF"),
            QStringLiteral("ozluk"),        QStringLiteral("ozlukraporF"),         QStringLiteral("perscariF"),
            QStringLiteral("Rapor"),        QStringLiteral("saatPuantajF"),        QStringLiteral("sendikaF"),
            QStringLiteral("ucretF"),       QStringLiteral("yardimF"),             QStringLiteral("yillikizinF"),
            QStringLiteral("yillikizinkullanimF"), QStringLiteral("GelisGidisF"),
            QStringLiteral("vardiyaF"),     QStringLiteral("MuhtasarF")};
}

void addStatusBar(const QString& instance, QWidget* w)
{
    if (statusLineWindows().contains(instance) && !w->findChild<PanelStatusBar*>(QStringLiteral("StatusBar1"))) {
        auto* bar = new PanelStatusBar(w);
        if (auto* main = qobject_cast<QMainWindow*>(w))
            main->setStatusBar(bar);
        else if (auto* box = qobject_cast<QBoxLayout*>(w->layout()); box && box->direction() == QBoxLayout::TopToBottom)
            box->addWidget(bar);
        else if (auto* grid = qobject_cast<QGridLayout*>(w->layout()))
            grid->addWidget(bar, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    }
    // The lines are written at the first login of the run; a window made after it shows them at once.
    for (PanelStatusBar* bar : w->findChildren<PanelStatusBar*>()) {
        if (Login::statusTextsWritten()) {
            bar->showProgramLines();
            continue;
        }
        QPointer<PanelStatusBar> guarded(bar);
        Hooks::add(hook::StatusTexts, [guarded] {
            if (guarded)
                guarded->showProgramLines();
        });
    }
}

} // namespace velmora::shell
