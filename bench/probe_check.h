#pragma once
#include <QString>
#include <QStringList>

// The verdicts of the server probes, once every writer has stopped: what
// the writers' logs say was committed against what the server database
// holds.
namespace probe {

// Where the probe's rows begin: the highest row number of each document
// table before the writers start, as "table number" lines.
QString mark(const QString& conn);

// Prints the figures and verdicts: 0 lost (every logged document, sale and
// settlement is in the database whole), 0 duplicate document numbers, 0
// half documents (a posted header without lines, lines without a posted
// header), 0 over-paid documents, 0 prepaid overspent, the kept totals
// equal to fresh sums; the commit times and the failures the writers met
// (each message once, with how often). With `restarts` (a file of the
// times, in milliseconds since the epoch, the server answered again after
// each restart), that every writer's log commits again after each. With
// `timedFrom` (milliseconds since the epoch), the commit times count from
// then on, and those before are given apart. Gives 0 when every verdict
// holds.
int check(const QString& conn, const QString& markText, const QStringList& logs, const QString& restarts,
          qint64 timedFrom);

}  // namespace probe
