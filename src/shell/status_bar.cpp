#include "shell/status_bar.h"

#include "common/event_target.h"

#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/shell_settings.h"
#include "shell/windows.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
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

namespace {

// A window laid out side by side keeps its layout, nested in a column with room below it.
QBoxLayout* stackedUnder(QWidget* w, QBoxLayout* row)
{
    const QMargins margins = row->contentsMargins();
    const int spacing = row->spacing();
    const QBoxLayout::Direction direction = row->direction();
    std::vector<std::pair<QLayoutItem*, int>> items;
    while (row->count() > 0) {
        const int stretch = row->stretch(0);
        items.emplace_back(row->takeAt(0), stretch);
    }
    delete row;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(margins);
    auto* inner = new QBoxLayout(direction);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(spacing);
    for (const auto& [item, stretch] : items) {
        inner->addItem(item);
        inner->setStretch(inner->count() - 1, stretch);
    }
    column->addLayout(inner, 1);
    return column;
}

// The lines are written at the first login of the run; a bar made after it shows them at once.
void showLinesWhenWritten(PanelStatusBar* bar)
{
    if (Login::statusTextsWritten()) {
        bar->showProgramLines();
        return;
    }
    QPointer<PanelStatusBar> guarded(bar);
    Hooks::add(hook::StatusTexts, [guarded] {
        if (guarded)
            guarded->showProgramLines();
    });
}

// Puts a status bar at the bottom of a window that has none; nullptr when its layout has no
// bottom to put one at.
PanelStatusBar* giveStatusBar(QWidget* w)
{
    if (auto* bar = w->findChild<PanelStatusBar*>(QStringLiteral("StatusBar1")))
        return bar;
    auto* main = qobject_cast<QMainWindow*>(w);
    auto* box = qobject_cast<QBoxLayout*>(w->layout());
    auto* grid = qobject_cast<QGridLayout*>(w->layout());
    if (!main && !box && !grid)
        return nullptr;
    if (!main && box && box->direction() != QBoxLayout::TopToBottom)
        box = stackedUnder(w, box);
    auto* bar = new PanelStatusBar(w);
    if (main)
        main->setStatusBar(bar);
    else if (box)
        box->addWidget(bar);
    else
        grid->addWidget(bar, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    bar->show();
    return bar;
}

// Windows made on demand (a report opened from another window, a pop-up) get the lines when
// they are first shown.
class ProgramLinesOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (QWidget* w = e->type() == QEvent::Show ? widgetOf(o) : nullptr) {
            // A bar of its own that was left without the lines gets them too.
            if (isFormWindow(w))
                if (PanelStatusBar* bar = giveStatusBar(w);
                    bar && (bar->panelText(1).isEmpty() || bar->panelText(2).isEmpty()))
                    showLinesWhenWritten(bar);
        }
        return false;
    }
};

} // namespace

bool isFormWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || w->objectName().isEmpty() || (w->windowFlags() & Qt::SplashScreen) == Qt::SplashScreen)
        return false;
    // A window of the program is a form class "T" + its instance name (`TyillikizinraporF`,
    // `yillikizinraporF`).
    QString cls = QString::fromLatin1(w->metaObject()->className());
    cls = cls.mid(cls.lastIndexOf(u':') + 1);
    return cls == u'T' + w->objectName();
}

void addStatusBar(const QString& instance, QWidget* w)
{
    if (statusLineWindows().contains(instance))
        giveStatusBar(w);
    for (PanelStatusBar* bar : w->findChildren<PanelStatusBar*>())
        showLinesWhenWritten(bar);
    static QPointer<ProgramLinesOnShow> filter;
    if (!filter && qApp) {
        filter = new ProgramLinesOnShow(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace velmora::shell
