#pragma once
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "shell/data_ini.h"
#include "shell/login_logic.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDateTime>
#include <QSettings>

// The data.ini the back office writes for a till at a counter: the cash
// account, the 58 mm receipt, the printer on COM1 and the drawer's pulse.
inline void saveCounterDataIni() {
    shell::DataIni ini;
    ini.KessupAccount = QStringLiteral("现金");
    ini.ReceiptFile = QStringLiteral("收银小票-58MM.fr3");
    ini.PrinterPort = QStringLiteral("COM1");
    ini.DrawerCmd = QStringLiteral("CHR(27)+'p'+CHR(7)");
    shell::writeDataIni(ini);
}

// A program folder as the till finds it in a shop: the delivered database,
// a data.ini the back office wrote, a cashier operator and a customer.
class TillFolder {
public:
    TillFolder() {
        os::setFixedNow(kNow);
        pf.installDefaultTemplates();
        saveCounterDataIni();
        addOperator(kCashier, QStringLiteral("123"), QString(100, QLatin1Char('1')));
    }
    ~TillFolder() { os::setFixedNow({}); }

    QString conn() const { return pf.connectionString(); }

    void addOperator(const QString& name, const QString& password, const QString& rights) const {
        pf.exec(QStringLiteral("insert into 员工资料表(姓名,密码,权限,可登录,工号,部门,职位) "
                               "values(:n,:p,:r,-1,'07','总仓库','收银员')"),
                {{QStringLiteral("n"), name},
                 {QStringLiteral("p"), shell::passwordDigest(password)},
                 {QStringLiteral("r"), rights}});
    }
    void mapPort(const QString& port, const QString& device) const {
        QSettings ini(pf.file(QStringLiteral("data/program.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/") + port, device);
    }
    db::Field scalar(const QString& sql, const QVariantHash& params = {}) const {
        return db::Query::scalar(conn(), sql, params);
    }

    static inline const QDateTime kNow{QDate(2026, 3, 14), QTime(10, 30, 0)};
    static inline const QString kCashier = QStringLiteral("小林");

    ProgramFolder pf;
    ScriptedDialogs script;
};
