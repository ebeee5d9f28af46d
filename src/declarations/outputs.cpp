/*
 * Guards an output's path: a new file passes unasked, an existing one needs a Yes, and refusal is
 * reported.
 */
#include "declarations/outputs.h"

#include "common/prompter.h"

#include <QFileInfo>

namespace velmora::declarations {

bool mayWriteOver(const QString& path, const QString& question)
{
    if (!QFileInfo::exists(path))
        return true;
    if (prompter().yesNo(question) == Answer::Yes)
        return true;
    prompter().info(kMsgNotSaved);
    return false;
}

} // namespace velmora::declarations
