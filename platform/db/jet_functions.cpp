#include "platform/db/jet_functions.h"
#include "platform/db/error.h"
#include "platform/db/jet_dates.h"
#include "platform/db/sqlite_values.h"
#include "platform/text/gbk.h"
#include "platform/text/money.h"
#include <cmath>
#include <limits>

// iif() is the engine's own from 3.32 on; STRICT tables need 3.37.
static_assert(SQLITE_VERSION_NUMBER >= 3037000, "SQLite 3.37 or later is required");

namespace db {

namespace {

// isnull(x): the old engine's true is -1. SQLite reads a bare "isnull(" as
// its ISNULL operator, so statements call it quoted: "isnull"(x).
void isNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

// A function of one number: NULL gives NULL, a whole number itself, a real
// number (numeric text included) what `onReal` makes of it; anything else
// is an error.
void numberFunction(sqlite3_context* ctx, sqlite3_value* arg, const char* name,
                    void (*onReal)(sqlite3_context*, double)) {
    switch (sqlite3_value_numeric_type(arg)) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(ctx, sqlite3_value_int64(arg));
    case SQLITE_FLOAT:
        return onReal(ctx, sqlite3_value_double(arg));
    default:
        resultError(ctx, QStringLiteral("%1: '%2' is not a number").arg(QLatin1String(name), argText(arg)));
    }
}

// int(x) rounds toward minus infinity. Amounts are taken at currency scale
// first, so that 0.57 * 100 is 57 as the old engine's currency makes it.
void jetInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numberFunction(ctx, argv[0], "int", [](sqlite3_context* c, double real) {
        const double v = std::floor(money::currency(real));
        if (std::abs(v) < 9.0e18) return sqlite3_result_int64(c, sqlite3_int64(v));
        sqlite3_result_double(c, v);
    });
}

// ccur(x): x at currency scale, as amounts are read back. Sums of amounts
// carry binary leftovers (0.1+0.2+0.3 is not 0.6), so SQL compares money as
// ccur(a) = ccur(b), never a = b.
void ccur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    numberFunction(ctx, argv[0], "ccur", [](sqlite3_context* c, double real) {
        sqlite3_result_double(c, money::currency(real));
    });
}

int comparePinyin(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return text::compareGbk(QStringView(static_cast<const char16_t*>(a), lengthA / 2),
                            QStringView(static_cast<const char16_t*>(b), lengthB / 2));
}

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

struct FunctionDef {
    const char* name;
    int argc;
    bool deterministic;
    ScalarFunction function;
};

// date() with no argument replaces only the engine's own zero-argument form;
// date('now', ...) and friends stay the engine's.
constexpr FunctionDef kFunctions[] = {
    {"now", 0, false, jet::now},
    {"date", 0, false, jet::date},
    {"format", 2, true, jet::format},
    {"datediff", 3, true, jet::dateDiff},
    {"dateadd", 3, true, jet::dateAdd},
    {"cdate", 1, true, jet::cdate},
    {"weekday", 1, true, jet::weekday},
    {"isnull", 1, true, isNull},
    {"int", 1, true, jetInt},
    {"ccur", 1, true, ccur},
};

}  // namespace

void registerJetFunctions(sqlite3* db) {
    for (const FunctionDef& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.name, f.argc, flags, nullptr, f.function, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    if (sqlite3_create_collation_v2(db, "PINYIN", SQLITE_UTF16, nullptr, comparePinyin, nullptr) !=
        SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

}  // namespace db
