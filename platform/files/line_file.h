#pragma once
#include <QString>
#include <QStringList>

namespace files {

// The small settings files of the data folder: GBK text, read and written
// whole as lists of lines.

// Lines end in CR LF, CR or LF; a missing or unreadable file reads as no lines.
QStringList readGbkLines(const QString& path);

// Writes every line followed by CR LF. The text goes to a temporary file that
// replaces the old one only when complete, so a crash never leaves half a
// file. False when the file could not be written.
bool writeGbkLines(const QString& path, const QStringList& lines);

}  // namespace files
