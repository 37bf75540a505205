#pragma once
#include "platform/db/query.h"
#include "platform/os/program_folder.h"
#include "platform/ui/form_registry.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "tests/fixtures/program_folder.h"
#include "tests/fixtures/scripted_dialogs.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/fixtures/main_window_on_context.h"

// A small shop on 2025-03-20:
//   P1 衬衫 (服装; cost 5, price 10; limits 2..7), SKUs 红/M (B1, 3 opening
//     at 5 in 总仓) and 蓝/L (B2, none);
//   P2 O'Brien帽 (O'Cat; cost 3, price 6; limits 10..20), one SKU (B3, 5
//     opening at 3 in 门店).
//   Purchases of P1 红/M in 总仓: 4 at 5 on 2025-03-05 and 2 at 6 on
//   2024-12-10, both posted; 10 of 蓝/L unposted. A posted sale of 1 红/M at
//   cost 5 on 2025-03-12.
// So 总仓 holds 8 of P1 红/M (6 at cost 5, 2 at cost 6), 门店 5 of P2.
class StockShop : public ::testing::Test {
protected:
    void SetUp() override {
        os::setFixedNow(QDateTime(QDate(2025, 3, 20), QTime(10, 0, 0)));
        const QString connStr = pf.connectionString();
        form1.ConnStr = connStr;
        shell::loadLoginSettings(connStr, form1);
        shell::loadMainSettings(connStr, form1);
        form1.CurUserName = QStringLiteral("管理员");
        form1.CurUserRights = QString(100, u'1');
        form1.DefaultWarehouse = QStringLiteral("总仓");
        form1.BackupPath = backups.path();
        ui::FormRegistry::add(QStringLiteral("TForm1"), &form1);
        pf.exec(QStringLiteral(
            "INSERT INTO 商品表(商品编号,商品类别,品名,规格,单位,进价,单价,库存下限,库存上限) VALUES "
            "('P1','服装','衬衫','标准','件',5,10,2,7),('P2','O''Cat','O''Brien帽','','顶',3,6,10,20)"));
        pf.exec(QStringLiteral(
            "INSERT INTO 颜色尺码表(商品编号,颜色,尺码,条码,批次,期初数量,期初仓库,期初进价) VALUES "
            "('P1','红','M','B1','',3,'总仓',5),('P1','蓝','L','B2','',0,'总仓',5),"
            "('P2','','','B3','',5,'门店',3)"));
        pf.exec(QStringLiteral(
            "INSERT INTO 采购明细记录表(单号,商品编号,品名,颜色,尺码,条码,批次,仓库,数量,实价,短日期,有效,商名) VALUES "
            "('JH1','P1','衬衫','红','M','B1','','总仓',4,5,'2025-03-05',-1,'供货商'),"
            "('JH2','P1','衬衫','红','M','B1','','总仓',2,6,'2024-12-10',-1,'供货商'),"
            "('JH3','P1','衬衫','蓝','L','B2','','总仓',10,5,'2025-03-06',0,'供货商')"));
        pf.exec(QStringLiteral(
            "INSERT INTO 销售记录明细表(单号,商品编号,品名,颜色,尺码,条码,批次,发货仓库,数量,实价,进价,短日期,有效,客户名) VALUES "
            "('XS1','P1','衬衫','红','M','B1','','总仓',1,10,5,'2025-03-12',-1,'顾客')"));
    }
    void TearDown() override {
        ui::FormRegistry::remove(QStringLiteral("TForm1"));
        os::setFixedNow({});
    }

    QString one(const QString& sql) const {
        return db::Query::scalar(pf.connectionString(), sql).asString();
    }

    ProgramFolder pf;
    QTemporaryDir backups;
    ScriptedDialogs dialogs;
    MainWindowOnContext form1;
};
