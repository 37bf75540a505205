#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace report {

// A number for a name inside a bracket (a variable or a data-set field);
// nullopt when its value is not a number.
using NumberOf = std::function<std::optional<double>(const QString& name)>;
// The sum of an expression over every record of the data set it names.
using SumOf = std::function<std::optional<double>(const QString& expression)>;

// Evaluates the small arithmetic a template may write inside brackets:
// numbers, names, + - * /, unary minus, parentheses and SUM(expression).
// nullopt when the text is not such an expression, a name is not a number
// or a division by zero occurs.
std::optional<double> evaluate(const QString& expression, const NumberOf& numberOf,
                               const SumOf& sumOf);

// True when `expression` is one bare name, to be printed as its text.
bool isPlainName(const QString& expression);

// The names an expression refers to, in order (SUM's argument included).
QStringList namesIn(const QString& expression);

// A value's text as a number ("1,234.50" and " 12 " read too; empty is 0).
std::optional<double> toNumber(const QString& text);

}  // namespace report
