/*
 * Carries a purchase document from the save click to the database. The click settles the line
 * being edited, runs saveChecks, works out the supplier code, asks the person to confirm, and
 * hands a filled header with the line table to savePurchaseDocument. A refused check or a
 * cancelled question returns before that call. Its outcome decides whether the form is cleared,
 * the number is drawn again, or the document stays on screen. number_ is consulted before the
 * write about an earlier save in doubt, and after it when this one ends in doubt.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "purchasing/purchase_document_form.h"
#include "purchasing/purchase_save.h"
#include "shell/app_context.h"
#include "shell/document_numbers.h"
#include "shell/reserved_number.h"

namespace {

// A hidden code of "0" is no chosen supplier: the save looks the name up.
bool chosen(const QString& code) { return !code.isEmpty() && code != u"0"; }

}  // namespace

// The checks before anything is written, in the order a person corrects
// them. False when the save stops.
bool TJinHuoDan::saveChecks() {
    // These texts fill the struct by position. All are strings, so a swapped pair would still
    // compile and be checked under the wrong field.
    const purchasing::HeaderTexts texts{FlatComboBox2->currentText(), FlatComboBox6->currentText(),
                                        FlatComboBox1->text(),        FlatComboBox3->text(),
                                        Label21->text(),              FlatComboBox4->currentText(),
                                        edit1->currentText(),         RzDateTimeEdit1->date().toString(Qt::ISODate)};
    // An empty message means the header passes.
    if (const purchasing::Problem p = purchasing::headerProblem(texts); !p.message.isEmpty()) {
        ui::showMessage(p.message);
        if (p.supplier) FlatComboBox1->setFocus();
        return false;
    }
    // Without a chosen code the name must be one the save can look up; if neither holds, there is
    // no way to reach a supplier code.
    if (!chosen(FlatComboBox3->text()) && !purchasing::looksUpSupplier(FlatComboBox1->text())) {
        ui::showMessage(QStringLiteral("注意：没有此供应商，请先新建供应商，再选择这个供应商。"));
        return false;
    }
    // The question comes up only for an empty table. If the person goes on, the loop below runs
    // zero times and the checks pass.
    if (MemTableEh1->isEmpty() &&
        ui::ask(QStringLiteral("商品列表为空,是否忽略?"), ui::Buttons::OkCancel, QStringLiteral("提示")) ==
            ui::Answer::Cancel)
        return false;
    const bool warn = !context_.NoLossWarning;
    // The first faulty line ends the loop, so problems are reported one at a time from the top.
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        const QString code = MemTableEh1->value(r, QStringLiteral("商品编号")).toString().trimmed();
        bool exists = true;
        try {
            // A blank code counts as existing and skips the query, which leaves lineProblem to
            // judge it. For other codes a null scalar means that no product row was found.
            exists = code.isEmpty() ||
                     !db::Query::scalar(context_.ConnStr, QStringLiteral("select 1 from 商品表 where 商品编号=:c"),
                                        {{QStringLiteral("c"), code}})
                          .isNull();
        } catch (const db::DbError& e) {
            // A failed read must stop the save here, as it would otherwise look like an existing
            // product.
            ui::showFailure(e.forPerson(QStringLiteral("读取商品资料失败，单据没有保存。")), e.message());
            return false;
        }
        const QString problem = purchasing::lineProblem(*MemTableEh1, r, exists);
        // This is a reminder and does not stop the save. It is limited to lines without a problem,
        // so a faulty line brings up one message, not two.
        if (problem.isEmpty() && warn && purchasing::sellsBelowCost(*MemTableEh1, r))
            ui::showMessage(QStringLiteral("提醒：") + MemTableEh1->value(r, QStringLiteral("商品编号")).toString() +
                            QStringLiteral(" 的销售单价低于进货实价，建议修改销售单价。"));
        if (!problem.isEmpty()) {
            MemTableEh1->moveTo(r);
            ui::showMessage(problem);
            return false;
        }
    }
    return true;
}

void TJinHuoDan::SpeedButton1Click() {
    if (!acceptTypedAmounts()) return;
    try {
        // The checks and the save read the table's rows, so a line still open for editing is
        // posted first. If the table refuses it, the save ends here.
        if (MemTableEh1->state() != ui::MemTable::State::Browse) MemTableEh1->post();
    } catch (const ui::MemTableError& e) {
        ui::showFailure(QStringLiteral("商品行的数据不正确，请修改后再保存。"), QString::fromStdString(e.what()));
        return;
    }
    // Called directly, so it also runs when the table was already browsing and nothing was posted.
    MemTableEh1AfterPost();
    FlatButton2Click();
    // When this returns true, the click ends without a new write. The callback makes the same two
    // closing calls as a successful save.
    if (number_->doubtEndsSave([this] {
            ToolButton2Click();
            context_.figuresChanged();
        }))
        return;
    if (!saveChecks()) return;

    const QString name = FlatComboBox1->text();
    purchasing::SaveOptions options{context_.PurchaseKeepPrices, context_.DefaultWarehouse, context_.StockAlertTop,
                                    context_.StockAlertBottom,   context_.DanjiaCaption,    false};
    QString code = FlatComboBox3->text();
    // For a name that is looked up, the code found replaces the hidden one. If none is found, a
    // yes sets createSupplier and keeps the code as it was; another answer ends the save.
    if (purchasing::looksUpSupplier(name)) {
        try {
            const auto found = purchasing::supplierCodeOf(context_.ConnStr, name, code);
            if (found) code = *found;
            else if (ui::ask(QStringLiteral("是否自动创建并保存此往来供应商资料？"), ui::Buttons::YesNo,
                             QStringLiteral("提示")) != ui::Answer::Yes)
                return;
            else options.createSupplier = true;
        } catch (const db::DbError& e) {
            ui::showFailure(e.forPerson(QStringLiteral("查询供应商失败，单据没有保存。")), e.message());
            return;
        }
    }

    // Both figures must be below zero: a balance of -500 with a total of -200 asks, while a total
    // of 0 does not.
    if (balance_ < 0 && total_ < 0 &&
        ui::ask(QStringLiteral("注意：该供应商有欠款，请注意【已付金额】的填写。\n\n"
                               "如果不退款，请把【已付金额】填为0，如果是部分退款，有以下两种情况\n\n"
                               "一：【本次总额】大于【欠款余额】时，【已付金额】应等于【本次总额】减去【欠款余额】。\n\n"
                               "二：【本次总额】小于【欠款余额】时，即客户欠款大于本单据的金额，不需要退款，【已付金额】应该为0"),
                ui::Buttons::OkCancel, QStringLiteral("注意"), ui::Icon::Warning) == ui::Answer::Cancel)
        return;
    // This is the last point at which the person can back out before the write.
    if (ui::ask(QStringLiteral("供应商：") + name + QStringLiteral("，已付金额为：") + DBNumberEditEh1->text() +
                    QStringLiteral("，本次总额为：") + RzNumericEdit1->text() +
                    QStringLiteral("，请确认，单据将保存在[进货明细]。"),
                ui::Buttons::OkCancel, QStringLiteral("提示")) == ui::Answer::Cancel)
        return;

    purchasing::PurchaseHeader h;
    h.number = RzEdit1->text();
    h.date = RzDateTimeEdit1->date().toString(Qt::ISODate);
    h.supplierName = name;
    h.supplierCode = code;
    h.address = FlatDBEdit1->text();
    h.phone = FlatDBEdit2->text();
    h.contact = FlatDBEdit3->text();
    h.warehouse = FlatComboBox2->currentText();
    h.handler = FlatComboBox5->currentText();
    h.account = FlatComboBox6->currentText();
    h.note = FlatComboBox4->currentText();
    h.summary = edit1->currentText();
    h.freight = freight();
    h.discountAmount = discount();
    h.paid = paid();
    // Total and balance come from the same members that the refund question tested, not from the
    // text of the boxes.
    h.total = total_;
    h.balance = balance_;
    h.posted = RzCheckBox1->isChecked();

    shell::Numbering n = numbering();
    // Keeps a second click from starting another save while this one runs. Both the error path and
    // the normal path must enable the button again.
    SpeedButton1->setEnabled(false);
    purchasing::SaveResult result;
    try {
        result = purchasing::savePurchaseDocument(n, h, *MemTableEh1, options);
    } catch (const db::DbError& e) {
        SpeedButton1->setEnabled(true);
        // Only an error that is not in doubt may be reported as unsaved. In doubt, the write may
        // have gone through, and a plain retry could enter the document twice.
        if (e.kind() != db::DbError::Kind::InDoubt) {
            ui::showFailure(e.forPerson(QStringLiteral("保存进货单失败，单据没有保存。")), e.message());
            return;
        }
        // Taken, the document goes on as saved; else it stays as it is.
        if (!number_->learnSaved().value_or(false)) return;
        result = purchasing::SaveResult::Saved;
    }
    SpeedButton1->setEnabled(true);
    // Returns before the clearing calls below, so the entered document is still there for another
    // click.
    if (result == purchasing::SaveResult::NumberTaken) {
        number_->redrawTaken();
        return;
    }
    FlatComboBox3->setText(h.supplierCode);
    // The saved document prints before the form clears; an operator who may
    // not print gets no print this way either.
    if (context_.AutoPrintOnSave && right(4)) printDocument(false);
    ui::showMessage(QStringLiteral("操作完成!"));
    ToolButton2Click();
    context_.figuresChanged();
}
