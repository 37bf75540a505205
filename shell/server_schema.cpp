#include "shell/server_schema.h"
#include "platform/db/connection.h"
#include "shell/customer_figures.h"
#include "shell/document_totals.h"
#include "shell/jet_ddl.h"
#include "shell/stock_movements.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace shell {

namespace {

QString deliveredScript() {
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) throw std::logic_error("the delivered schema is not in the program");
    return QString::fromUtf8(file.readAll());
}

// The server's spelling of a name: ASCII letters in lower case.
QString serverName(const QString& name) {
    QString lowered = name;
    for (QChar& c : lowered)
        if (c.unicode() < 128) c = c.toLower();
    return quoted(lowered);
}

QString quotedText(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'';
}

// Every quoted name of a piece of the file's SQL in the server's spelling.
QString serverNames(const QString& sql) {
    static const QRegularExpression name(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    QString out;
    qsizetype from = 0;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out += sql.mid(from, m.capturedStart() - from) + serverName(m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
        from = m.capturedEnd();
    }
    return out + sql.mid(from);
}

// The regular expression that matches what a GLOB pattern does: a class
// stays a class, * and ? any text and any character, the rest itself.
QString globRegex(const QString& glob) {
    QString regex = QStringLiteral("^");
    bool inClass = false;
    for (const QChar c : glob) {
        if (inClass) {
            regex += c;
            inClass = c != u']';
        } else if (c == u'[') {
            regex += c;
            inClass = true;
        } else if (c == u'*') {
            regex += QStringLiteral(".*");
        } else if (c == u'?') {
            regex += u'.';
        } else {
            regex += QRegularExpression::escape(QString(c));
        }
    }
    return regex + u'$';
}

// A check or generated value of the file's SQL as the server states it:
// names respelled, GLOB as a regular expression, round on an exact number.
QString serverExpression(const QString& sql) {
    static const QRegularExpression glob(QStringLiteral("GLOB '([^']*)'"));
    static const QRegularExpression round(QStringLiteral("^round\\((.*), ([0-9]+)\\)$"));
    QString out;
    qsizetype from = 0;
    for (auto it = glob.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out += sql.mid(from, m.capturedStart() - from) + QStringLiteral("~ '") + globRegex(m.captured(1)) + u'\'';
        from = m.capturedEnd();
    }
    out = serverNames(out + sql.mid(from));
    const auto m = round.match(out);
    return m.hasMatch() ? rounded(TriggerDialect::Server, m.captured(1), m.captured(2).toInt()) : out;
}

// The text from `open` (an opening bracket) to its closing bracket, both
// excluded; quoted names and strings are skipped whole.
QString bracketed(const QString& sql, qsizetype open, qsizetype* close = nullptr) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            if (close) *close = i;
            return sql.mid(open + 1, i - open - 1);
        }
    }
    throw std::logic_error("unbalanced brackets in the delivered schema");
}

// The parts of a bracketed list at its own level: column definitions, the
// terms of an index.
QStringList topLevelParts(const QString& list) {
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype from = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << list.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    return parts << list.mid(from).trimmed();
}

// Every "KEYWORD (…)" of a column definition, the brackets' content each.
QStringList clauses(const QString& definition, const QString& keyword) {
    QStringList found;
    const QRegularExpression at(QStringLiteral("\\b%1\\s*\\(").arg(keyword));
    for (auto it = at.globalMatch(definition); it.hasNext();)
        found << bracketed(definition, it.next().capturedEnd() - 1);
    return found;
}

// One column of a table, as the file's catalogue describes it.
struct Column {
    QString name, type, defaultValue;
    bool notNull, primaryKey;
    int hidden;  // 2 or 3: a generated column
};

QString serverDefault(const QString& value) {
    static const QRegularExpression literal(QStringLiteral("^(-?[0-9.]+|'(?:[^']|'')*')$"));
    static const QRegularExpression now(
        QStringLiteral("^\\(?strftime\\('%Y-%m-%d %H:%M:%S', ?'now', ?'localtime'\\)\\)?$"));
    if (literal.match(value).hasMatch()) return value;
    if (now.match(value).hasMatch()) return QStringLiteral("to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')");
    throw std::logic_error(("no server form for the default " + value).toStdString());
}

QString serverColumn(const Column& c, const QString& definition) {
    QString type;
    if (c.primaryKey && definition.contains(QStringLiteral("AUTOINCREMENT")))
        return serverName(c.name) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    if (c.type == QStringLiteral("INTEGER")) type = QStringLiteral("bigint");
    else if (c.type == QStringLiteral("REAL")) type = QStringLiteral("double precision");
    else if (c.type == QStringLiteral("BLOB")) type = QStringLiteral("bytea");
    else if (c.type == QStringLiteral("TEXT"))
        type = definition.contains(QStringLiteral("COLLATE NOCASE")) ? QStringLiteral("citext") : QStringLiteral("text");
    else throw std::logic_error(("no server type for " + c.type).toStdString());
    QString sql = serverName(c.name) + u' ' + type;
    if (c.hidden == 2 || c.hidden == 3) {
        const QStringList generated = clauses(definition, QStringLiteral("AS"));
        if (generated.size() != 1 || c.hidden != 3)
            throw std::logic_error(("no server form for the generated column " + c.name).toStdString());
        sql += QStringLiteral(" GENERATED ALWAYS AS (%1) STORED").arg(serverExpression(generated.front()));
    }
    if (c.notNull) sql += QStringLiteral(" NOT NULL");
    if (c.primaryKey) sql += QStringLiteral(" PRIMARY KEY");
    if (!c.defaultValue.isNull()) sql += QStringLiteral(" DEFAULT ") + serverDefault(c.defaultValue);
    for (const QString& check : clauses(definition, QStringLiteral("CHECK")))
        sql += QStringLiteral(" CHECK (%1)").arg(serverExpression(check));
    return sql;
}

// The delivered layout read from the file engine's catalogue.
struct Layout {
    QString script;
    QStringList tables;                                  // in the order created
    QHash<QString, QString> tableSql;                    // the CREATE TABLE statement of each
    QHash<QString, std::vector<Column>> columns;         // of each table, in order
    std::vector<db::Connection::SchemaObject> objects;   // tables, indexes, triggers
};

Layout readLayout() {
    Layout layout;
    layout.script = deliveredScript();
    layout.objects = db::Connection::schemaOfScript(layout.script);
    for (const auto& object : layout.objects)
        if (object.type == QStringLiteral("table") && !object.name.startsWith(QStringLiteral("sqlite_"))) {
            layout.tables << object.name;
            layout.tableSql[object.name] = object.sql;
        }
    const auto rows = db::Connection::rowsAfterScript(
        layout.script, QStringLiteral("SELECT m.name, p.name, upper(p.type), p.\"notnull\", p.dflt_value, p.pk, "
                                      "p.hidden FROM sqlite_master m, pragma_table_xinfo(m.name) p "
                                      "WHERE m.type = 'table' ORDER BY m.rowid, p.cid"));
    for (const QStringList& r : rows)
        layout.columns[r[0]].push_back({r[1], r[2], r[4], r[3] == u'1', r[5] != u'0', r[6].toInt()});
    return layout;
}

QString createTables(const Layout& layout) {
    QString script;
    for (const QString& table : layout.tables) {
        const QString sql = layout.tableSql[table];
        QHash<QString, QString> definitions;
        for (const QString& part : topLevelParts(bracketed(sql, sql.indexOf(u'(')))) {
            static const QRegularExpression named(QStringLiteral("^\"((?:[^\"]|\"\")*)\""));
            const auto m = named.match(part);
            if (m.hasMatch()) definitions[m.captured(1)] = part.mid(m.capturedEnd());
            else throw std::logic_error(("no server form for the table constraint " + part).toStdString());
        }
        QStringList columns;
        QString counter;
        for (const Column& c : layout.columns[table]) {
            columns << QStringLiteral("  ") + serverColumn(c, definitions[c.name]);
            if (c.primaryKey && c.type == QStringLiteral("INTEGER")) counter = c.name;
        }
        // Every row of the file engine has a row number, the counter where
        // the table has one: the order rows were written in (a document's
        // lines) is read by it. The programs' statements never name it but
        // to order by it, and a query leaves it out of "*".
        columns << (counter.isEmpty() ? QStringLiteral("  \"rowid\" bigint GENERATED ALWAYS AS IDENTITY")
                                      : QStringLiteral("  \"rowid\" bigint GENERATED ALWAYS AS (%1) STORED")
                                            .arg(serverName(counter)));
        script += QStringLiteral("CREATE TABLE %1 (\n%2\n);\n").arg(serverName(table), columns.join(QStringLiteral(",\n")));
    }
    return script;
}

// The rows the delivered script leaves in its tables, each as it is, with a
// counter continuing after the rows it numbered.
QString firstRows(const Layout& layout) {
    struct TableRows {
        QString table, counter;
        QStringList names;
    };
    std::vector<TableRows> tables;
    QStringList queries;
    for (const QString& table : layout.tables) {
        TableRows t{table, {}, {}};
        QStringList values;
        for (const Column& c : layout.columns[table]) {
            if (c.hidden == 2 || c.hidden == 3) continue;
            t.names << serverName(c.name);
            values << QStringLiteral("quote(%1)").arg(quoted(c.name));
            if (c.primaryKey && c.type == QStringLiteral("INTEGER")) t.counter = c.name;
        }
        queries << QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(values.join(u','), quoted(table));
        tables.push_back(std::move(t));
    }
    // One run of the script serves every table's query.
    const auto rowsOfEach = db::Connection::rowsAfterScript(layout.script, queries);
    QString script;
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableRows& t = tables[i];
        const auto& rows = rowsOfEach[i];
        if (rows.empty()) continue;
        QStringList tuples;
        for (const QStringList& row : rows) {
            for (const QString& value : row)
                if (value.startsWith(u'X')) throw std::logic_error("no server form for a first row's blob");
            tuples << u'(' + row.join(QStringLiteral(", ")) + u')';
        }
        script += QStringLiteral("INSERT INTO %1 (%2) VALUES\n  %3;\n")
                      .arg(serverName(t.table), t.names.join(QStringLiteral(", ")), tuples.join(QStringLiteral(",\n  ")));
        if (!t.counter.isEmpty())
            script += QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT max(%3) FROM %1));\n")
                          .arg(serverName(t.table), serverName(t.counter).mid(1).chopped(1), serverName(t.counter));
    }
    return script;
}

QStringList bitColumnsOf(const Layout& layout, const QString& table) {
    QStringList bits;
    for (const Column& c : layout.columns[table])
        if (c.type == QStringLiteral("INTEGER") && c.defaultValue == QStringLiteral("0")) bits << c.name;
    return bits;
}

QStringList dateColumnsOf(const Layout& layout, const QString& table) {
    QStringList dates;
    for (const Column& c : layout.columns[table])
        if (declaresDate(layout.tableSql[table], c.name)) dates << c.name;
    return dates;
}

// Whether a text is a date that exists, from year 1 on, as the file engine's
// calendar tells; NULL and a text of any other form pass, for the date check
// to judge.
const QString kDateExists = QStringLiteral(
    "CREATE FUNCTION schema_date_exists(v text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE AS $$\n"
    "BEGIN\n"
    "  IF v IS NULL OR v !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$' THEN RETURN true; END IF;\n"
    "  IF v < '0001' OR substr(v, 6, 2)::int NOT BETWEEN 1 AND 12 THEN RETURN false; END IF;\n"
    "  IF substr(v, 9, 2)::int NOT BETWEEN 1 AND extract(day FROM make_date(substr(v, 1, 4)::int, "
    "substr(v, 6, 2)::int, 1) + interval '1 month - 1 day') THEN RETURN false; END IF;\n"
    "  RETURN length(v) = 10 OR (substr(v, 12, 2)::int < 24 AND substr(v, 15, 2)::int < 60 "
    "AND substr(v, 18, 2)::int < 60);\n"
    "END\n$$;\n");

// A row trigger before an insert or an update of `columns` that puts NEW
// right with `statements` ("%1": NEW's column), run for each column.
QString rowRule(const QString& name, const QString& table, const QStringList& columns, const QStringList& statements) {
    QString body;
    QStringList names;
    for (const QString& statement : statements)
        for (const QString& column : columns) body += QStringLiteral("  ") + statement.arg(QStringLiteral("NEW.") + serverName(column)) + u'\n';
    for (const QString& column : columns) names << serverName(column);
    return QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n%2  RETURN NEW;\nEND\n$$;\n"
                          "CREATE TRIGGER %1 BEFORE INSERT OR UPDATE OF %3 ON %4 FOR EACH ROW EXECUTE FUNCTION %1();\n")
        .arg(serverName(name), body, names.join(u','), serverName(table));
}

// The yes/no and date rules of every table: what the file's pair of triggers
// after the change does, done to NEW before it.
QString rowRules(const Layout& layout) {
    QString script = kDateExists;
    for (const QString& table : layout.tables) {
        const QStringList bits = bitColumnsOf(layout, table), dates = dateColumnsOf(layout, table);
        if (!bits.isEmpty())
            script += rowRule(table + QStringLiteral("_bit"), table, bits,
                              {QStringLiteral("%1 := CASE WHEN %1 IS NULL OR %1 = 0 THEN 0 ELSE -1 END;")});
        if (!dates.isEmpty())
            script += rowRule(table + QStringLiteral("_date"), table, dates,
                              {QStringLiteral("IF NOT schema_date_exists(%1) THEN RAISE EXCEPTION 'no such date'; END IF;"),
                               QStringLiteral("IF %1 LIKE '% 00:00:00' THEN %1 := substr(%1, 1, 10); END IF;")});
    }
    return script;
}

// A row written with its own number moves the counter on past it, as the
// file engine's counter continues after the largest number a table has held.
QString counterRules(const Layout& layout) {
    QString script;
    for (const QString& table : layout.tables) {
        if (!layout.tableSql[table].contains(QStringLiteral("AUTOINCREMENT"))) continue;
        for (const Column& c : layout.columns[table]) {
            if (!c.primaryKey || c.type != QStringLiteral("INTEGER")) continue;
            const QString function = serverName(table + QStringLiteral("_counter")), column = serverName(c.name);
            script += QStringLiteral(
                          "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                          "DECLARE counter regclass := cast(pg_get_serial_sequence('%2', '%3') as regclass);\n"
                          "BEGIN\n"
                          "  IF NEW.%4 > coalesce(pg_sequence_last_value(counter), 0) THEN\n"
                          "    PERFORM setval(counter, NEW.%4);\n"
                          "  END IF;\n"
                          "  RETURN NEW;\n"
                          "END\n$$;\n"
                          "CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1();\n")
                          .arg(function, serverName(table), serverName(c.name).mid(1).chopped(1), column);
        }
    }
    return script;
}

// Each generated trigger by name, as `dialect` states it.
std::vector<std::pair<QString, QString>> keptTotalsTriggers(TriggerDialect dialect) {
    std::vector<std::pair<QString, QString>> triggers;
    for (const MovementTable& table : movementTables()) {
        const QStringList names = stockTriggerNames(table), statements = stockTriggerStatements(table, dialect);
        for (qsizetype i = 0; i < names.size(); ++i) triggers.emplace_back(names[i], statements[i]);
    }
    for (const FigureTrigger& t : customerFigureTriggers(dialect)) triggers.emplace_back(t.name, t.sql);
    for (const TotalsTrigger& t : documentTotalsTriggers(dialect)) triggers.emplace_back(t.name, t.sql);
    return triggers;
}

QString createIndexes(const Layout& layout) {
    const auto terms = db::Connection::rowsAfterScript(
        layout.script, QStringLiteral("SELECT m.name, x.name, x.\"desc\" FROM sqlite_master m, pragma_index_xinfo(m.name) x "
                                      "WHERE m.type = 'index' AND m.sql IS NOT NULL AND x.key ORDER BY m.rowid, x.seqno"));
    QString script;
    for (const auto& object : layout.objects) {
        if (object.type != QStringLiteral("index")) continue;
        qsizetype close = 0;
        const qsizetype on = object.sql.indexOf(u'(', object.sql.indexOf(QStringLiteral(" ON ")));
        const QStringList written = topLevelParts(bracketed(object.sql, on, &close));
        QStringList columns;
        for (const QStringList& term : terms) {
            if (term[0] != object.name) continue;
            // An expression has no column name: its text is the statement's.
            const QString column = term[1].isNull() ? serverExpression(written.value(columns.size()))
                                                    : serverName(term[1]);
            // Nulls where the file engine orders them, so that an ordered
            // read walks the index.
            columns << column + (term[2] == u'1' ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
        }
        const QString where = object.sql.mid(close + 1).trimmed();
        script += QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5;\n")
                      .arg(object.sql.startsWith(QStringLiteral("CREATE UNIQUE")) ? QStringLiteral("UNIQUE ") : QString(),
                           serverName(object.name), serverName(object.table), columns.join(QStringLiteral(", ")),
                           where.isEmpty() ? QString() : u' ' + serverExpression(where));
    }
    return script;
}

}  // namespace

// The names whose ASCII letters the server folds, as the file spells them:
// a result column named by no statement ("*") is read under the file's name.
QString spellings(const Layout& layout) {
    QStringList pairs;
    QSet<QString> seen;
    for (const QString& table : layout.tables)
        for (const Column& c : layout.columns[table]) {
            const QString folded = serverName(c.name).mid(1).chopped(1);
            if (folded == c.name || seen.contains(folded)) continue;
            seen.insert(folded);
            pairs << QStringLiteral("(%1, %2)").arg(quotedText(folded), quotedText(c.name));
        }
    return QStringLiteral("CREATE FUNCTION sq_spellings() RETURNS TABLE (folded text, original text) LANGUAGE sql "
                          "IMMUTABLE AS $$ VALUES %1 $$;\n")
        .arg(pairs.join(QStringLiteral(", ")));
}

QString serverSchemaScript() {
    const Layout layout = readLayout();
    QString script = createTables(layout) + spellings(layout) + firstRows(layout) + rowRules(layout) + counterRules(layout);
    for (const auto& [name, sql] : keptTotalsTriggers(TriggerDialect::Server)) script += sql + QStringLiteral(";\n");
    return script + createIndexes(layout);
}

QStringList triggersWithoutServerForm() {
    const Layout layout = readLayout();
    QHash<QString, QString> generated;
    for (const auto& [name, sql] : keptTotalsTriggers(TriggerDialect::File)) generated[name] = sql;
    for (const QString& table : layout.tables) {
        const QStringList bits = bitColumnsOf(layout, table), dates = dateColumnsOf(layout, table);
        const QStringList rules = bitTriggerStatements(table, bits) + dateTriggerStatements(table, dates);
        const QStringList names = (bits.isEmpty() ? QStringList() : QStringList{bitInsertTrigger(table), bitUpdateTrigger(table)}) +
                                  (dates.isEmpty() ? QStringList() : QStringList{dateInsertTrigger(table), dateUpdateTrigger(table)});
        for (qsizetype i = 0; i < names.size(); ++i) generated[names[i]] = rules[i];
    }
    QStringList uncovered;
    for (const auto& object : layout.objects)
        if (object.type == QStringLiteral("trigger") && generated.value(object.name) != object.sql) uncovered << object.name;
    return uncovered;
}

}  // namespace shell
