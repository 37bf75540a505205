#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The SMS gateway's protocol and the bulk-SMS window's text rules: form
// bodies, the meaning of each reply, the cleaning of a list of mobile
// numbers and the files of the smsdata folder. The gateway's password field
// is shell::passwordDigest of the password as typed: the password itself
// never leaves the program.
namespace partners::sms {

using FormFields = std::vector<std::pair<QString, QString>>;

// "name=value&…", names and values URL-encoded from UTF-8: letters, digits
// and *-._ as they are, a space as '+', every other byte %XX (upper case).
QByteArray formBody(const FormFields& fields);

// The gateway's base address, a setting of the installation (data/
// program.ini, [Sms] Gateway); empty when none is set.
QString gatewayAddress();

// What a reply says to the person (empty: nothing is shown).
QString balanceMessage(const QString& reply);
QString sendMessage(const QString& reply);
QString passwordMessage(const QString& reply);

// The items of a list as a delimited text gives them: an item ends at the
// delimiter and at any space or control character, leading spaces and
// control characters are skipped, and an item that begins with a double
// quote runs to its closing quote (a doubled quote inside stands for one).
QStringList delimitedItems(const QString& text, QChar delimiter);

// The reply records of /rx/ in the body of a "100" reply, as inbox lines:
// "手机号:" + number + " 时间:" + time, then "内  容:" + content, per record.
QStringList inboxLines(const QString& reply);

// A pasted or typed list of numbers cleaned: separators made commas, every
// item that is not 11 characters beginning with "1" dropped, runs of commas
// shortened, a leading comma removed. `count` is the commas plus one.
struct CleanNumbers {
    QString text;
    int count = 0;
};
CleanNumbers cleanNumbers(const QString& numbers);

// The content counter: characters, and whether the text is 60 GBK bytes or
// more (red).
struct ContentCount {
    int characters = 0;
    bool long_ = false;
};
ContentCount countContent(const QString& content);

// The send log's new lines: the time and the numbers, then "内容:" and the
// content (over several lines when it has them).
QStringList sendLogLines(const QString& time, const QString& numbers, const QString& content);

// The four settings of 缺省值设定表 the window keeps: the account, the
// password (as typed: the gateway needs its digest), the default numbers
// and the default text. A missing row reads as empty and is not created.
struct Settings {
    QString account, password, numbers, content;
};
// Throw db::DbError; a save changes all four or none.
Settings readSettings(const QString& connStr);
void saveSettings(const QString& connStr, const Settings& settings);

}  // namespace partners::sms
