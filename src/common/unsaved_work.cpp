#include "common/unsaved_work.h"

#include "common/prompter.h"

namespace velmora {

QString unsavedWorkQuestion(const QString& where, const QString& before)
{
    return where + QStringLiteral(" kayıt edilmemiş değişiklikler var.\n\r") + before
           + QStringLiteral(" kayıt edilsin mi?\n\r(Hayır: yazılanlar kaybolur.)");
}

bool askAboutUnsavedWork(const QString& question, const std::function<bool()>& save, const std::function<void()>& drop)
{
    switch (prompter().yesNoCancel(question)) {
    case Answer::Yes:
        return save && save();
    case Answer::No:
        if (drop)
            drop();
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace velmora
