#include "personnel/extras_shell.h"

#include "common/connections.h"
#include "common/prompter.h"
#include "common/session.h"
#include "personnel/TaktarF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/TucretF.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_copy.h"
#include "personnel/pictures.h"
#include "personnel/wage_runs.h"
#include "shell/TgirisRF.h"
#include "shell/company_list.h"
#include "shell/hooks.h"
#include "shell/other_company.h"
#include "shell/windows.h"

namespace velmora {

namespace {

// After a bulk change of `pers`: the card's list rebuilt once, in the card's order.
void refreshCard()
{
    if (auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk")))
        card->rebuildList();
}

} // namespace

void copyPersonnelToOtherCompany(const QString& code)
{
    // The question names all personnel even when one workplace's people go.
    if (prompter().yesNoCancel(transferQuestion(session().companyCode(), code)) != Answer::Yes)
        return;
    const auto target = shell::openOtherCompanyForWriting(code, QStringLiteral("Personel kayıtları ve çocukları"));
    if (!target)
        return;
    const TransferOutcome out = copyPersonnelToCompany(connections().db(Conn::Company), *target, copyWorkplace());
    if (!out.ok) {
        prompter().error(QString::fromUtf8(copymsg::TransferFailed).arg(out.error));
        return;
    }
    if (out.copied == 0) {
        const QString workplace = copyWorkplace();
        prompter().info(workplace.isEmpty() ? QString::fromUtf8(copymsg::NobodyCopied).arg(code)
                                            : QString::fromUtf8(copymsg::NobodyOfWorkplace).arg(workplace, code));
        return;
    }
    prompter().info(QString::fromUtf8(copymsg::TransferDone));
}

void showImportWindow()
{
    shell::showWindow(shell::WindowRegistry::prepared(QStringLiteral("aktarF")));
}

void registerPersonnelExtraWindows()
{
    registerPersonnelTables();
    registerWageRunTable();
    shell::WindowRegistry::add(13, QStringLiteral("ucretF"), [] {
        auto* w = new TucretF(connections().db(Conn::Company));
        // A run raises leavers' wages too unless told not to: the card shows them first.
        w->beforeRun = [] {
            if (auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk")))
                card->setHideLeavers(false);
        };
        w->afterChange = refreshCard;
        return w;
    });
    shell::WindowRegistry::add(23, QStringLiteral("aktarF"), [] {
        auto* w = new TaktarF(connections().db(Conn::Company));
        w->afterTransfer = refreshCard;
        w->whenHidden = [] {
            if (auto* list = shell::WindowRegistry::getExisting<TozlukraporF>(QStringLiteral("ozlukraporF")); list && list->list().isOpen())
                list->list().showOrdered(QStringLiteral("adi"));
            // The card's list then highlights the card's person, not the first of the new order.
            if (auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk")))
                card->highlightInList();
        };
        return w;
    });
    shell::Hooks::add(shell::hook::ImportFromExcel, std::function<void()>(showImportWindow));
    shell::Hooks::add(shell::hook::TransferPersonnel, std::function<void()>([] {
        setCopyWorkplace({});
        TgirisRF::openPicker(shell::CompanyPickerMode::CopyPersonnel);
    }));
    shell::Hooks::add(shell::hook::CopyWorkplacePersonnel, [](const QString& workplace) {
        setCopyWorkplace(workplace);
        TgirisRF::openPicker(shell::CompanyPickerMode::CopyPersonnel);
    });
    shell::Hooks::add(shell::hook::CopyPersonnelToCompany, [](const QString& code) { copyPersonnelToOtherCompany(code); });
    // The workplace named for the next copy is one of the earlier company's.
    static const bool followsSession =
        bool(QObject::connect(&session(), &Session::recordsInvalidated, &session(), [] { setCopyWorkplace({}); }));
    Q_UNUSED(followsSession);
    // The pictures handed to the desktop's viewer go with the run.
    shell::Hooks::add(shell::hook::ReleaseDatasets, std::function<void()>(removePictureTempFolder));
    shell::WindowRegistry::prepareWith(QStringLiteral("ucretF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TucretF*>(made))
            w->prepare();
    });
    shell::Hooks::add(shell::hook::AutomaticRaise, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TucretF>(QStringLiteral("ucretF")))
            shell::restoreAndCentre(w);
    }));
}

} // namespace velmora
