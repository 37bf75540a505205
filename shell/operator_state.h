#pragma once
#include <QString>

namespace shell {

// The logged-in operator as each program keeps it, set only by a successful
// login (operatorStateOf, shell/login_logic.h).
struct OperatorState {
    QString CurUserName;
    QString CurUserRights;
    QString DefaultWarehouse;  // the operator's department
    QString CurUserEmpNo;
    QString CurUserPosition;
    QString CurUserLastOnline;  // 上线时间 as it stood before this login
};

}  // namespace shell
