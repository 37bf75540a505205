/*
 * Arranges a saved document's window from widgets its caller has already made, and builds the
 * payment panel that can serve as one of them. The panel is created hidden, and the caller gets
 * pointers to its grid and buttons to connect them; no signals are connected here.
 */
#include "documents/saved_document_layout.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/named_controls.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace documents {

void layOutSavedDocument(QWidget* window, const SavedDocumentParts& parts) {
    auto* toolbar = new QHBoxLayout;
    for (QToolButton* b : parts.tools) toolbar->addWidget(b);
    toolbar->addWidget(new QLabel(QStringLiteral("打印格式："), window));
    toolbar->addWidget(parts.templates);
    toolbar->addStretch();
    auto* buttons = new QHBoxLayout;
    if (parts.beside) buttons->addWidget(parts.beside);
    buttons->addStretch();
    for (QPushButton* b : parts.buttons) buttons->addWidget(b);

    // Installs the layout on the window, which must not have one yet: Qt refuses a second. The
    // toolbar and button rows have no parent until they are added to it below.
    auto* layout = new QVBoxLayout(window);
    if (!parts.caption.isEmpty()) layout->addWidget(new QLabel(parts.caption, window));
    layout->addLayout(toolbar);
    layout->addWidget(parts.header);
    // A hidden widget takes no room in a Qt layout, so the lines move up until the payment panel
    // is shown.
    layout->addWidget(parts.payments);
    // The only stretch factor in the column: extra height goes to the line grid.
    layout->addWidget(parts.lines, 1);
    layout->addWidget(parts.footer);
    layout->addLayout(buttons);
    window->resize(980, 640);
}

PaymentPanel buildPaymentPanel(QWidget* parent) {
    using ui::named;
    auto* frame = named(new QFrame(parent), "SearchKehu");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setVisible(false);
    const auto button = [frame](const char* text, const char* name) {
        return named(new QPushButton(QString::fromUtf8(text), frame), name);
    };
    // The values fill PaymentPanel by position, so this order must follow the order of its fields;
    // a swapped pair of buttons would still compile.
    PaymentPanel p{frame,
                   named(new ui::DataGrid(frame), "DBGridEh2"),
                   button("添加付款", "FlatButton4"),
                   button("修改金额", "FlatButton6"),
                   button("删除所选", "FlatButton7"),
                   button("刷  新", "FlatButton3"),
                   button("关闭(&C)", "FlatButton5")};
    p.grid->setColumns({QStringLiteral("单号"), QStringLiteral("付款金额"), QStringLiteral("付款方式"),
                        QStringLiteral("日期"), QStringLiteral("操作员")});
    // Columns are addressed by field name; only the title shown changes, so later calls go on
    // using 单号 and 日期.
    p.grid->setColumnTitle(QStringLiteral("单号"), QStringLiteral("付款单号"));
    p.grid->setColumnTitle(QStringLiteral("日期"), QStringLiteral("付款日期"));
    p.grid->setFooterText(QStringLiteral("单号"), QStringLiteral("合计："));
    p.grid->setFooter(QStringLiteral("付款金额"), ui::Footer::Sum);
    p.grid->setAutoFitColumns(true);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {p.add, p.change, p.remove, p.refresh, p.close}) bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(bar);
    layout->addWidget(p.grid);
    frame->setMinimumHeight(180);
    return p;
}

}  // namespace documents
