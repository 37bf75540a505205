#pragma once
#include <QString>
#include <optional>

// The benchmarks run on a database server instead of the shop's file when
// SHOP_BENCH_SERVER names one (libpq's parameters of a database to manage
// the others from, e.g. "host=/tmp/pg user=postgres dbname=postgres"). The
// generated shop is moved into a database there once (named after the
// shop's file) and kept between runs, as the file is.
std::optional<QString> benchServer();

// The connection string of the server database holding `shopFile`, made and
// filled from the file on first use.
QString serverShop(const QString& shopFile);

// A copy of that database for a benchmark that writes (`prefix` names it),
// kept between runs.
QString serverShopCopy(const QString& prefix, const QString& shopFile);

// Names the database of `connStr` (a server one) in the program folder's
// settings, as a shop on a server has it, with the sslmode the benchmark's
// parameters give (libpq's default where they give none).
void nameServerInFolder(const QString& folder, const QString& connStr);

// The connection string of the server database the folder's settings name.
QString serverNamedInFolder(const QString& folder);
