#pragma once
#include <QString>

namespace velmora {

// Two roots. The program folder holds what ships (help texts, documents, report templates,
// code lists) and is never written. The data root holds everything the program writes
// (ini and list files, Data, AnaData, Yedek, Muhtasar). Nothing uses the current directory.
namespace Paths {

// The folder of shipped files, with a trailing separator: beside the program binary when
// the shipped files are there (an installed program), else the source tree it was built from.
QString programFolder();
// File or folder under the program folder.
QString shipped(const QString& relative);

// $VELMORA_HOME when set, else the user's XDG data folder for the program. No trailing separator.
QString dataRoot();
// File or folder under the data root.
QString data(const QString& relative);
// Creates the data root and its folders Data, AnaData, Yedek and Muhtasar; false when it cannot.
// The root and everything in it are its owner's only: what the program makes from then on is
// made 0600 / 0700 (the process's file mode mask), and an existing root whose files others
// could read is narrowed at start-up, logged once.
bool ensureDataFolders();

} // namespace Paths

// The program folder with its trailing separator, for callers that build shipped paths.
QString GetPathPath();

} // namespace velmora
