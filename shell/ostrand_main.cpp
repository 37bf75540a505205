#include "products/product_forms.h"
#include "shell/startup.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return shell::runOstrand(app, products::createProductForms);
}
