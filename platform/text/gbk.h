#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace text {

// GBK (code page 936) is the encoding of the files the shop exchanges and
// of the bytes the password digests are taken over.
QByteArray toGbk(QStringView s);       // characters GBK lacks become '?'
QString fromGbk(const QByteArray& bytes);

// Orders two texts by their GBK bytes: for the common Chinese characters this
// is pinyin order, as a shop expects its name lists sorted.
int compareGbk(QStringView a, QStringView b);

// The longest start of `s` whose GBK form has at most `bytes` bytes; a
// character is never cut in half. Fields sized in bytes keep what fits.
QString leftGbkBytes(const QString& s, int bytes);

}  // namespace text
