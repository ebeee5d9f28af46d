#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

// Writes the whole file through a temporary file beside it that replaces the target only
// when everything was written, so a reader never sees half a file. Creates missing folders.
// On failure the old file (if any) stays as it was and *error, when given, gets the reason.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The whole file, or nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

} // namespace velmora
