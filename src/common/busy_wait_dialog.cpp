/*
 * Shows a progress dialog while a database wait goes on. The installed observer passes each step
 * to showBusyWaitStep, which creates or reshows the one shared dialog and returns false once
 * "Vazgeç" was pressed. No call marks the end of a wait, so a timer inside the dialog hides it
 * when steps stop coming.
 */
#include "common/busy_wait_dialog.h"

#include "common/database.h"
#include "common/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

namespace velmora {

namespace {
struct WaitDialog {
    QPointer<QProgressDialog> dialog;
    QElapsedTimer lastStep; // the dialog goes once the wait has not stepped for a while
};

WaitDialog& waitDialog()
{
    static WaitDialog w;
    return w;
}

QProgressDialog* makeDialog()
{
    auto* d = new QProgressDialog(QString::fromUtf8(kMsgBaskaProgramYaziyor), QStringLiteral("Vazgeç"), 0, 100,
                                  dialogParent(nullptr));
    d->setWindowTitle(Prompter::defaultTitle());
    d->setObjectName(QStringLiteral("baskaProgramYaziyorDialog"));
    // Modal, so nothing else of the program runs a statement while this one waits.
    d->setWindowModality(Qt::ApplicationModal);
    d->setMinimumDuration(0);
    d->setAutoClose(false);
    d->setAutoReset(false);
    auto* timer = new QTimer(d);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, d, [d] {
        // Checked every 100 ms, so the dialog goes roughly 150 to 250 ms after the last step.
        if (waitDialog().lastStep.isValid() && waitDialog().lastStep.elapsed() > 150) {
            d->hide();
            d->reset();
        }
    });
    timer->start();
    return d;
}
} // namespace

bool showBusyWaitStep(qint64 waitedMs, int limitMs)
{
    if (!QApplication::instance())
        return true;
    WaitDialog& w = waitDialog();
    if (!w.dialog)
        w.dialog = makeDialog();
    QProgressDialog* d = w.dialog;
    if (!d->isVisible()) {
        // Clears a cancel left from an earlier wait, which would otherwise end this one at its
        // first step.
        d->reset();
        d->show();
    }
    w.lastStep.start();
    // 1500 ms of a 6000 ms limit shows 25; a limit of 0 stays at 0.
    d->setValue(int(std::min<qint64>(99, limitMs > 0 ? waitedMs * 100 / limitMs : 0)));
    QApplication::processEvents();
    return !d->wasCanceled();
}

void installBusyWaitDialog()
{
    setBusyWaitObserver([](qint64 waitedMs, int limitMs) { return showBusyWaitStep(waitedMs, limitMs); });
}

} // namespace velmora
