#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace velmora::shell {

struct HelpTopic {
    QString title; // shown in the topic list
    QString file;  // help text file under help/ in the program folder
};

// The topics of the help window, in list order.
const QList<HelpTopic>& helpTopics();

// The path of a help file in the program folder (help/<file>).
QString helpFilePath(const QString& file);

// The text of a help file, nullopt when it is missing or unreadable. The file name must be
// one of the topics' files: a help button cannot name a path of its own.
std::optional<QString> loadHelpText(const QString& file);

} // namespace velmora::shell
