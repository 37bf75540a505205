#include "cashier/kessup_start.h"
#include "platform/os/process_setup.h"
#include "platform/ui/control_characters.h"
#include <QApplication>

int main(int argc, char** argv) {
    os::restrictNewFilesToOwner();
    os::keepOneMemoryPool();
    QApplication app(argc, argv);
    os::installChineseTranslations(app);
    ui::refuseControlCharacters(app);
    return cashier::runKessup(app);
}
