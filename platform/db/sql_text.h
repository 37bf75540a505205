#pragma once
#include <QString>
#include <QStringList>

// Reading pieces of a statement's text as the engines' catalogues keep it
// (a CREATE TABLE, a column's CHECK): its brackets and its lists. Quoted
// names and strings are skipped whole.
namespace db {

// The text from `open` (an opening bracket) to its closing bracket, both
// excluded; `close`, when given, gets the closing bracket's index. Throws
// DbError when the brackets do not close.
QString bracketed(const QString& sql, qsizetype open, qsizetype* close = nullptr);

// The parts of a bracketed list at its own level: column definitions, the
// terms of an index.
QStringList topLevelParts(const QString& list);

// The content of every "KEYWORD (…)" of a column definition, the keyword
// written as given (the catalogues keep a statement's own spelling).
QStringList clauses(const QString& definition, const QString& keyword);

// The name a column definition begins with: quoted ("名", [名], `名`) or bare.
QString leadingName(const QString& definition);

// The regular expression (POSIX, anchored) that matches what a GLOB pattern
// does: a class stays a class, * and ? any text and any one character, the
// rest itself.
QString globRegex(const QString& glob);

}  // namespace db
