#pragma once
#include <QString>
#include <vector>

// A statement of the programs' SQL split into the pieces the server's
// translation reads: strings, quoted names and comments kept whole, so that
// nothing inside them is read as a word.
namespace db::sql {

enum class Kind { Space, Comment, String, Quoted, Word, Parameter, Number, Symbol };

struct Token {
    Kind kind;
    QString text;
};

std::vector<Token> tokenize(const QString& sql);

// Whether `t` is the word `word`, in any letter case.
bool is(const Token& t, const char* word);

}  // namespace db::sql
