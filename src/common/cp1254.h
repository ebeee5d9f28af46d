#pragma once
#include <QByteArray>
#include <QString>

namespace velmora {

// Windows-1254 (Turkish) text, the encoding of every ini and list file the program keeps.
// The code page has one byte per character. Its seven unassigned bytes (81, 8D, 8E, 8F, 90,
// 9D, 9E) decode to the C1 controls of the same number and encode back, so any byte
// sequence survives a decode and encode unchanged. A character the code page has no byte
// for is written as '?' (one '?' per character, also for characters outside the BMP), as
// Windows does by default.
QByteArray toCp1254(const QString& text);
QString fromCp1254(const QByteArray& bytes);
// The characters of the text the code page has no byte for (each once, in order); empty when
// the whole text can be written as it is ("Prim α" gives "α", which would be stored as '?').
QString notInCp1254(const QString& text);
// The refusal of a text that a file of the code page cannot hold, naming the box it came from
// (`caption`), the characters and the file; empty when the file holds the text as it is. Every
// writer of such a file refuses by it rather than storing a '?' in place of a letter.
QString notInCp1254Refusal(const QString& caption, const QString& text, const QString& fileName);

// False only when this Qt has no Windows-1254 codec (it needs ICU); the two functions above
// then fall back to Latin-1.
bool cp1254Available();

} // namespace velmora
