/*
 * Holds the decisions of start-up and login: which database text to use, whether a file may be
 * opened, and who may log in. The password check and the remembered login both look the operator
 * up through findLoginOperator and compare digests with the row as it stands now, so a changed
 * password or a withdrawn login right takes effect at once. The refusal functions return the text
 * to show, and an empty text means allowed. No state is kept between calls; database errors reach
 * the caller as db::DbError except where a function catches them.
 */
#include "shell/login_logic.h"
#include "shell/server_settings.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/query.h"
#include "platform/files/line_file.h"
#include "platform/os/debug_log.h"
#include "platform/os/program_folder.h"
#include "platform/text/gbk.h"
#include "shell/scrambled_text.h"
#include "shell/schema_toolkit.h"
#include "shell/settings_store.h"
#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <array>

namespace shell {

QString databasePasswordSetting() {
    return os::programSetting(QStringLiteral("Database/Password"), databasePassword());
}

QString defaultPasswordSetting() {
    return os::programSetting(QStringLiteral("Login/DefaultPassword"), QStringLiteral("486"));
}

// A configured server wins outright and `path` is then ignored, so callers may pass the file they
// would use without first asking where the data lives.
QString connectionStringFor(const QString& path) {
    if (QString server = serverConnectionString(); !server.isEmpty()) return server;
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;"
                          "Jet OLEDB:Database Password=") +
           databasePasswordSetting() + QStringLiteral(";Data Source=") + path;
}

bool isNetworkPath(const QString& executablePath) {
    return executablePath.startsWith(QLatin1String("//")) ||
           executablePath.startsWith(QLatin1String("\\\\"));
}

// The match is on any part of the name and on letter case as written here: "adele" is refused
// because it contains "del".
bool nameHasForbiddenText(const QString& name) {
    for (const char* bad : {"'", "\"", "select", "*", "del"})
        if (name.contains(QLatin1String(bad), Qt::CaseSensitive)) return true;
    return false;
}

// The stamp is read first as date and time, then as a date alone, which counts as midnight of that
// day. A text that is neither never blocks the login.
bool stillOnline(const QString& onlineStamp, const QDateTime& now) {
    if (onlineStamp.trimmed().isEmpty()) return false;
    QDateTime stamp = QDateTime::fromString(onlineStamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!stamp.isValid())
        stamp = QDateTime(QDate::fromString(onlineStamp, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!stamp.isValid()) return false;
    // The division drops the odd seconds: 179 s gives 2 and still counts as online, 180 s gives 3
    // and does not. qAbs makes a stamp ahead of this computer's clock count the same way.
    return qAbs(stamp.secsTo(now)) / 60 < 3;
}

QStringList loginOperatorNames(const QString& connStr) {
    return db::Query::firstColumn(
        connStr, QStringLiteral("select 姓名 from 员工资料表 where 可登录=-1 order by 上线时间 desc, ID"));
}

OperatorState operatorStateOf(const OperatorRow& row) {
    OperatorState state;
    state.CurUserName = row.name;
    state.CurUserRights = row.rights;
    state.DefaultWarehouse = row.department;
    state.CurUserEmpNo = row.empNo;
    state.CurUserPosition = row.position;
    state.CurUserLastOnline = row.lastOnline;
    return state;
}

// Jet stores a true yes/no field as -1, hence the test in the query. No row can mean an unknown
// name or an operator without the login right; the two are not told apart, which is why
// operatorRefusal names both in one text. Only the first matching row is read.
std::optional<OperatorRow> findLoginOperator(const QString& connStr, const QString& name) {
    db::Query q(connStr);
    q.setSql(QStringLiteral("select * from 员工资料表 where 姓名=:name and 可登录=-1"));
    q.bind(QStringLiteral("name"), name);
    q.open();
    if (q.eof()) return std::nullopt;
    OperatorRow row;
    row.name = q.field(QStringLiteral("姓名")).asString();
    row.passwordDigest = q.field(QStringLiteral("密码")).asString();
    row.rights = q.field(QStringLiteral("权限")).asString();
    row.department = q.field(QStringLiteral("部门")).asString();
    row.empNo = q.field(QStringLiteral("工号")).asString();
    row.position = q.field(QStringLiteral("职位")).asString();
    row.lastOnline = q.field(QStringLiteral("上线时间")).asString();
    row.id = q.field(QStringLiteral("ID")).asString();
    return row;
}

// The digest depends on the byte encoding: a password with Chinese characters gives other bytes in
// UTF-8 than in GBK, so changing the conversion would shut out operators whose digests are already
// stored.
QString passwordDigest(const QString& password) {
    return QString::fromLatin1(QCryptographicHash::hash(text::toGbk(password), QCryptographicHash::Md5).toHex());
}

// An absolute path is only cleaned. "data/./data.mdb" and "data/data.mdb" both end as the same
// file in the program folder, so the results can be compared as text.
QString resolveAccountSet(const QString& text) {
    return QDir::cleanPath(QDir::isRelativePath(text) ? os::programPath(text) : text);
}

// With rights "101", position 2 is refused while 1 and 3 are granted. Position 4 lies past the end
// and is granted too, as is any position below 1; the range tests come first so that at() never
// reads outside the text.
bool hasRight(const QString& rights, int position) {
    return position < 1 || position > rights.size() || rights.at(position - 1) != QLatin1Char('0');
}

QString operatorRefusal(const QString& connStr, const QString& name, const QString& password, int right,
                        const QString& wrongPassword) {
    const auto row = findLoginOperator(connStr, name);
    if (!row) return QStringLiteral("该用户不存在或者没有在人员管理里面选中[可登录]的选项。");
    // The row was found without regard to letter case, so the name is compared again exactly. A
    // name differing only in case gets the same text as a wrong password.
    if (row->name != name || row->passwordDigest != passwordDigest(password)) return wrongPassword;
    if (!hasRight(row->rights, right)) return QStringLiteral("您没有%1号权限!").arg(right);
    return {};
}

QString networkFolderMessage(const QString& shownName) {
    return QStringLiteral("数据库文件 %1 在网络共享文件夹中，不能打开：几台电脑同时使用一个数据库文件会损坏数据。"
                          "几台电脑共用数据时，请在存放数据的电脑上运行 scripts/server.sh 安装数据库服务器，"
                          "再把它显示的 [Database] 几行写进每台电脑的 data/program.ini。")
        .arg(shownName);
}

QString missingDatabaseMessage() {
    return QStringLiteral("DATA文件夹里面的data.mdb文件不存在，请尝试手动Kastrel，或者使用[Dalvren]程序");
}

QString databaseInUseMessage() {
    return QStringLiteral("数据库文件正在使用中,请检查软件是否仍未关闭,操作失败！");
}

QString unopenedDatabaseMessage(const QString& shownName, const db::DbError& error) {
    // A server's failure names the server, not a file.
    if (error.kind() == db::DbError::Kind::Server) return error.message();
    // The remaining kinds have a wording of their own in forPerson. Other and Damaged are told to
    // the person as a damaged file, with the engine's text kept for the log.
    if (error.kind() != db::DbError::Kind::Other && error.kind() != db::DbError::Kind::Damaged)
        return error.forPerson(QStringLiteral("无法打开数据库文件 %1。").arg(shownName));
    os::debugLog(QStringLiteral("database %1 not opened: %2").arg(shownName, error.message()));
    return QStringLiteral("无法打开数据库文件 %1，文件已损坏或不是数据库文件，请尝试手动Kastrel，或者使用[Dalvren]程序")
        .arg(shownName);
}

QString accountSetRefusal(const QString& connStr, const QString& name, const QString& password) {
    return operatorRefusal(connStr, name, password, 91,
                           QStringLiteral("密码错误！请输入正确密码再点击按钮更改套帐。"));
}

namespace {
const QString kRememberedTag = QStringLiteral("TOKEN:");
constexpr int kTokenDigits = 32;
constexpr int kProofDigits = 64;

// Each part is preceded by its byte length, so different splits cannot give the same input:
// "ab","c" is hashed as "2:ab1:c", while "a","bc" is "1:a2:bc". Changing the order or the form of
// the parts makes every remembered login already stored invalid.
QString proofOf(const QString& token, const QString& name, const QString& digest, const QByteArray& machine) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& part : {token.toUtf8(), machine, name.toUtf8(), digest.toUtf8()}) {
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    }
    return QString::fromLatin1(hash.result().toHex());
}
}  // namespace

QString encodeRemembered(const QString& name, const QString& digest, const QByteArray& machine) {
    // 32 hex digits are 16 bytes, so 32 / 8 = 4 words of 32 bits. The sizes must stay tied, since
    // decodeRemembered rejects a token of another length.
    std::array<quint32, kTokenDigits / 8> words;
    QRandomGenerator::system()->generate(words.begin(), words.end());
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words).toHex());
    return kRememberedTag + token + ':' + proofOf(token, name, digest, machine) + ':' + name;
}

// Reads "TOKEN:<32 digits>:<64 digits>:<name>". Only the form is checked here; whether the proof
// holds is for rememberedLoginValid. A value without the tag, such as "否" or an empty text, means
// nothing is remembered.
std::optional<RememberedLogin> decodeRemembered(const QString& stored) {
    if (!stored.startsWith(kRememberedTag)) return std::nullopt;
    const QStringList parts = stored.mid(kRememberedTag.size()).split(':');
    if (parts.size() < 3 || parts[0].size() != kTokenDigits || parts[1].size() != kProofDigits)
        return std::nullopt;
    const QString name = parts.mid(2).join(':');  // a name may hold a colon
    if (name.isEmpty()) return std::nullopt;
    return RememberedLogin{name, parts[0], parts[1]};
}

// The proof is worked out afresh from the given digest and machine rather than read back, so a
// change in either one makes the comparison fail.
bool rememberedLoginValid(const RememberedLogin& login, const QString& name, const QString& digest,
                          const QByteArray& machine) {
    return login.name == name && login.proof == proofOf(login.token, name, digest, machine);
}

std::optional<RememberedLogin> storedRememberedLogin(const QString& connStr, const QByteArray& machine) {
    auto login = decodeRemembered(readSetting(connStr, QStringLiteral("记住密码")).value_or(QString()));
    if (!login) return std::nullopt;
    const auto row = findLoginOperator(connStr, login->name);
    // The row's own name is passed, not the stored one, so a remembered name that differs in
    // letter case is turned down although the query found it.
    if (!row || !rememberedLoginValid(*login, row->name, row->passwordDigest, machine)) return std::nullopt;
    return login;
}

// Seven headings, each followed by one value line. Only the database address is filled in; the
// other values are written empty so that the line positions stay fixed.
bool writeDataPathIni(const QString& accountSetText) {
    const QStringList lines = {QStringLiteral("[数据库地址]"), accountSetText,
                               QStringLiteral("[服务器IP]"),   QString(),
                               QStringLiteral("[用户名]"),     QString(),
                               QStringLiteral("[密码]"),       QString(),
                               QStringLiteral("[端口]"),       QString(),
                               QStringLiteral("[网络]"),       QString(),
                               QStringLiteral("[服务器数据名]"), QString()};
    return files::writeGbkLines(os::programPath(QStringLiteral("data/DataPath.INI")), lines);
}

QString databaseRefusal(const QString& path, const QString& shownName) {
    // A shop whose programs work on a server does not open the file: even a
    // look at it, as the last connection to close, would fold its journal
    // into it and remove the journal files. Only the move to the server reads it.
    if (!serverConnectionString().isEmpty()) return {};
    db::Connection::Probe probe;
    try {
        probe = db::Connection::probe(path);
    } catch (const db::DbError& e) {
        // Only a network folder refuses at this point. Other probe failures are logged and pass as
        // allowed, because opening the file will report them.
        os::debugLog(QStringLiteral("database %1 not probed: %2").arg(path, e.message()));
        if (e.kind() == db::DbError::Kind::NetworkFileSystem) return networkFolderMessage(shownName);
        return {};
    }
    // The table the start reads first; every layout of this program has it.
    if (!probe.tables.contains(QStringLiteral("缺省值设定表"), Qt::CaseInsensitive))
        return QStringLiteral("数据库文件 %1 不是本软件的数据库，不能打开。").arg(shownName);
    // Tested after the table check, so a read-only database of another program is called foreign
    // rather than unwritable.
    if (probe.readOnly) return unwritableDatabaseMessage(shownName);
    return {};
}

// A successful query proves the current layout. A failed one may come from a missing column or
// from damage, so the column is looked up and then the whole file is checked before true is
// returned; otherwise a damaged file could be sent to the conversion.
bool isOldLayout(const QString& connStr) {
    // The probe reads the table's rows: a file damaged there fails it
    // although its layout is current.
    try {
        db::Query probe(connStr);
        probe.setSql(QStringLiteral("select 尺码 from 款式表"));
        probe.open();
        return false;
    } catch (const db::DbError& e) {
        // The column exists, so the layout is current and the query failed for another reason: the
        // first error goes on to the caller unchanged.
        if (hasColumn(connStr, QStringLiteral("款式表"), QStringLiteral("尺码"))) throw;
        os::debugLog(QStringLiteral("layout probe failed: ") + e.message());
    }
    if (const QStringList problems = db::integrityProblems(db::Connection::dataSourceOf(connStr), true);
        !problems.isEmpty())
        throw db::DbError(problems.join(u'\n'), db::DbError::Kind::Damaged);
    return true;
}

QString unwritableDatabaseMessage(const QString& shownName) {
    return QStringLiteral("数据库文件 %1 不能写入（只读或没有写入权限），请去掉文件的只读属性或给予写入权限后再打开软件。")
        .arg(shownName);
}

}  // namespace shell
