#include "platform/db/error.h"
#include "platform/db/jet_functions.h"
#include <QRegularExpression>

namespace db {

namespace {

// The statement with the contents of quoted texts and names blanked, so that
// a value such as 'top 10' is not taken for syntax.
QString withoutQuoted(const QString& sql) {
    QString code;
    code.reserve(sql.size());
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            code += u' ';
        } else {
            if (c == u'\'' || c == u'"') quote = c;
            code += c;
        }
    }
    return code;
}

}  // namespace

void checkTranslated(const QString& sql) {
    static const struct {
        QRegularExpression pattern;
        const char* construct;
    } kJetSyntax[] = {
        {QRegularExpression(QStringLiteral(R"(#\s*\d[^#]*#)")), "#date# literal"},
        {QRegularExpression(QStringLiteral(R"(\bdelete\s*\*)"),
                            QRegularExpression::CaseInsensitiveOption),
         "delete *"},
        {QRegularExpression(QStringLiteral(R"(\btop\s+\d+)"),
                            QRegularExpression::CaseInsensitiveOption),
         "top N"},
    };
    const QString code = withoutQuoted(sql);
    for (const auto& jet : kJetSyntax)
        if (jet.pattern.match(code).hasMatch())
            throw DbError(QStringLiteral("Untranslated Jet syntax (%1):\n%2")
                              .arg(QLatin1String(jet.construct), sql));
}

}  // namespace db
