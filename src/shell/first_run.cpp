/*
 * Collects the first user and the master password by prompts when the user store lacks them. The
 * two parts are checked separately, and a cancel at any prompt ends the setup with false.
 */
#include "shell/first_run.h"

#include "common/prompter.h"
#include "shell/users.h"

namespace velmora::shell {

std::optional<QString> askNewPassword(const QString& label)
{
    for (;;) {
        const std::optional<QString> first = prompter().askText(label, true);
        if (!first)
            return std::nullopt;
        if (first->isEmpty()) {
            prompter().warning(kMsgEmptyPassword);
            continue;
        }
        const std::optional<QString> again = prompter().askText(kAskPasswordAgain, true);
        if (!again)
            return std::nullopt;
        // A mismatch starts over from the first entry, since either of the two may be the mistyped
        // one.
        if (*again != *first) {
            prompter().warning(kMsgPasswordsDiffer);
            continue;
        }
        return first;
    }
}

bool runFirstRunSetup(UserStore& users)
{
    if (!users.hasUsers()) {
        std::optional<QString> code = prompter().askText(kAskFirstUserCode, false, QStringLiteral("Yönetici"));
        if (!code)
            return false;
        // A code of spaces only counts as blank and takes the default.
        if (code->trimmed().isEmpty())
            code = QStringLiteral("Yönetici");
        const std::optional<QString> password = askNewPassword(kAskFirstUserPassword);
        if (!password)
            return false;
        // The user is added before the master password is asked for, so a cancel there leaves only
        // the master part open. The code is trimmed, " Ali " becoming "Ali", but the password is
        // passed on as typed.
        users.addUser(code->trimmed(), *password);
    }
    if (!users.hasMaster()) {
        const std::optional<QString> master = askNewPassword(kAskMasterPassword);
        if (!master)
            return false;
        users.setMaster(*master);
    }
    return true;
}

} // namespace velmora::shell
