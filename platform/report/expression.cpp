/*
 * Evaluates a template's arithmetic straight from its text, without building a tree, and offers
 * smaller helpers that split or convert such text. One method per precedence level calls the next
 * tighter one, and all share a position that moves forward. Names and the argument of SUM are
 * handed to the caller's callbacks. A fault sets a flag and parsing goes on, so callbacks may
 * still run before the result is dropped.
 */
#include "platform/report/expression.h"
#include <QStringList>

namespace report {
namespace {

bool isOperator(QChar c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

// Recursive descent over the expression text; any fault leaves `failed` set.
class Parser {
public:
    Parser(const QString& text, const NumberOf& numberOf, const SumOf& sumOf)
        : s_(text), numberOf_(numberOf), sumOf_(sumOf) {}

    std::optional<double> run() {
        const double v = sum();
        skipSpace();
        // Text left over is a fault too: "2 3" stops after 2 with the position on the 3.
        if (failed_ || pos_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    // Folding in a loop keeps subtraction left to right: 10-4-3 gives 6, then 3.
    double sum() {
        double v = product();
        for (;;) {
            skipSpace();
            if (accept('+')) v += product();
            else if (accept('-')) v -= product();
            else return v;
        }
    }

    double product() {
        double v = factor();
        for (;;) {
            skipSpace();
            if (accept('*')) {
                v *= factor();
            } else if (accept('/')) {
                const double d = factor();
                if (d == 0) failed_ = true;
                else v /= d;
            } else {
                return v;
            }
        }
    }

    double factor() {
        skipSpace();
        // Recursing here binds the sign tighter than * and lets signs stack, so 1--2 is 3.
        if (accept('-')) return -factor();
        if (accept('+')) return factor();
        if (accept('(')) {
            const double v = sum();
            skipSpace();
            if (!accept(')')) failed_ = true;
            return v;
        }
        const QString name = word();
        if (name.isEmpty()) {
            failed_ = true;
            return 0;
        }
        if (name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
            skipSpace();
            // Without a parenthesis after it, SUM falls through and is looked up as an ordinary
            // name.
            if (pos_ < s_.size() && s_[pos_] == '(') return sumCall();
        }
        if (name[0].isDigit() || name[0] == '.') {
            bool ok = false;
            const double v = name.toDouble(&ok);
            if (!ok) failed_ = true;
            return v;
        }
        return value(numberOf_(name));
    }

    double sumCall() {
        // The position is on the opening parenthesis at entry and past the matching one after the
        // loop, hence the extra 1 taken off the length. For "SUM(a*(b+1))" start is 4 and the end
        // 12, so 7 characters, "a*(b+1)", are passed on.
        const int start = ++pos_;
        int depth = 1;
        while (pos_ < s_.size() && depth > 0) {
            if (s_[pos_] == '(') ++depth;
            else if (s_[pos_] == ')') --depth;
            ++pos_;
        }
        if (depth != 0) {
            failed_ = true;
            return 0;
        }
        return value(sumOf_(s_.mid(start, pos_ - start - 1)));
    }

    double value(std::optional<double> v) {
        if (!v) failed_ = true;
        // The 0 merely lets the arithmetic continue; run() discards the result once the flag is
        // set.
        return v.value_or(0);
    }

    QString word() {
        const int start = pos_;
        while (pos_ < s_.size() && !isOperator(s_[pos_]) && !s_[pos_].isSpace()) ++pos_;
        return s_.mid(start, pos_ - start);
    }

    void skipSpace() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
    }

    bool accept(QChar c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    const QString& s_;
    const NumberOf& numberOf_;
    const SumOf& sumOf_;
    int pos_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<double> evaluate(const QString& expression, const NumberOf& numberOf,
                               const SumOf& sumOf) {
    return Parser(expression, numberOf, sumOf).run();
}

// Digits are not excluded, so "12" counts as plain too.
bool isPlainName(const QString& expression) {
    const QString t = expression.trimmed();
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (isOperator(c) || c.isSpace()) return false;
    return true;
}

QStringList namesIn(const QString& expression) {
    QStringList names;
    QString current;
    auto flush = [&] {
        if (!current.isEmpty() && !current[0].isDigit() && current[0] != '.' &&
            current.compare(QLatin1String("SUM"), Qt::CaseInsensitive) != 0)
            names << current;
        current.clear();
    };
    // Adjacent separators produce empty pieces, which flush drops; repeated names stay repeated.
    // "price*2+SUM(qty)" gives price and qty.
    for (QChar c : expression) {
        if (isOperator(c) || c.isSpace()) flush();
        else current += c;
    }
    flush();
    return names;
}

std::optional<double> toNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(',');
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace report
