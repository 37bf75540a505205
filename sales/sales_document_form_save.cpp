/*
 * Checks the open sales document and saves it under its reserved number. SpeedButton1Click renews
 * the total, lets saveChecks stop on bad input, settles the customer and the number, asks for
 * confirmation and then hands header and lines to saveSalesDocument. A save that ends in doubt is
 * settled through number_, and a number already taken is drawn again with the document left open.
 * After success the document is printed if so set, logged and cleared, in that order, since
 * printing reads the boxes.
 */
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/text/money.h"
#include "platform/ui/amount_box.h"
#include "platform/ui/dialogs.h"
#include "sales/sales_document_form.h"
#include "sales/sales_save.h"
#include "shell/app_context.h"
#include "shell/document_numbers.h"
#include "shell/reserved_number.h"

// The checks before anything is written, in the order a person corrects
// them. False when the save stops.
bool TSales_Dan::saveChecks() {
    // Comes first because the checks below read paid(), total_ and the discount amount, which must
    // already hold what was typed.
    if (!acceptTypedAmounts()) return false;
    // The values are matched to the struct by position and are all strings, so two of them swapped
    // would still compile and be checked under each other's rule.
    const sales::HeaderTexts texts{RzButtonEdit1->text(),       RzDateTimeEdit1->date().toString(Qt::ISODate),
                                   FlatEdit4->text(),           FlatComboBox4->currentText(),
                                   edit1->currentText(),        Label6->text()};
    if (const QString problem = sales::headerProblem(texts); !problem.isEmpty()) {
        ui::showMessage(problem);
        if (texts.customerName.trimmed().isEmpty()) RzButtonEdit1->setFocus();
        return false;
    }
    const sales::TypedHeaderTexts typed{RzButtonEdit1->text(),        FlatEdit1->text(),
                                        FlatEdit2->text(),            FlatDBEdit3->text(),
                                        FlatComboBox5->currentText(), FlatComboBox2->currentText(),
                                        FlatComboBox6->currentText(), RzComboBox1->currentText(),
                                        money::currency(paid()) != 0 || sales::hasAfterSalesDays(*MemTableEh1)};
    if (const QString problem = sales::tooLongText(typed); !problem.isEmpty()) {
        ui::showMessage(problem);
        return false;
    }
    // A hint that does not stop the save. A prepaid balance of 100 against a total of 80 shows it;
    // at exactly 80 the comparison is strict and nothing is shown.
    if (balance_ > 0 && money::currency(total_) < money::currency(balance_))
        ui::showMessage(QStringLiteral("注意，客户有预存余额而且足够付清本次款项，已付金额建议填为0，这样就会自动从余额扣款。"));
    // A return by a customer in debt. With a balance of -30 and a total of -50, the text asks for
    // the difference, a refund of 20; with a debt of 60 it asks for 0. The entry is not checked
    // against this, the operator only confirms or cancels.
    if (balance_ < 0 && total_ < 0 &&
        ui::ask(QStringLiteral("注意：该客户有欠款，请注意【已付金额】的填写。\n\n"
                               "如果不退款，请把【已付金额】填为0，如果是部分退款，有以下两种情况\n\n"
                               "一：【本次总额】大于【欠款余额】时，【已付金额】应等于【本次总额】减去【欠款余额】。\n\n"
                               "二：【本次总额】小于【欠款余额】时，即客户欠款大于本单据的金额，不需要退款，【已付金额】应该为0"),
                ui::Buttons::OkCancel, QStringLiteral("注意"), ui::Icon::Warning) == ui::Answer::Cancel)
        return false;
    // Posts a row still being edited, so that the empty test and the line checks below see its
    // values.
    MemTableEh1->post();
    if (MemTableEh1->isEmpty() &&
        ui::ask(QStringLiteral("商品列表为空,是否忽略?"), ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return false;
    if (money::sameCurrency(discountAmount(), total_))
        ui::showMessage(QStringLiteral("优惠金额等于本次总额，建议把优惠总额改为0，然后列表的商品销售实价也改为0，"
                                       "这样本次总额就为0了"));
    for (int r = 0; r < MemTableEh1->recordCount(); ++r) {
        // number(), text() and lineProblem read the current row, so the table moves along with r.
        // Of the three checks only lineProblem stops the save; a loss and short stock are shown
        // and the loop goes on.
        MemTableEh1->moveTo(r);
        const auto value = [&](const char* field) { return MemTableEh1->number(QString::fromUtf8(field)); };
        if (const QString loss = sales::lossSaleWarning(*MemTableEh1, r); !context_.NoLossWarning && !loss.isEmpty())
            ui::showMessage(loss);
        if (const QString problem = sales::lineProblem(*MemTableEh1); !problem.isEmpty()) {
            ui::showMessage(problem);
            return false;
        }
        // Both sides are rounded as currency, so tiny floating-point differences raise no warning.
        // Selling 5 with 3 in stock does.
        if (context_.WarnFewQty && money::currency(value("shuliang")) > money::currency(value("kcshuliang")))
            ui::showMessage(QStringLiteral("注意：") + MemTableEh1->text(QStringLiteral("pinming")) +
                            QStringLiteral(" 的库存数量不足，将要销售：") + MemTableEh1->text(QStringLiteral("shuliang")) +
                            QStringLiteral("，所选商品的库存为：") + MemTableEh1->text(QStringLiteral("kcshuliang")));
    }
    return true;
}

void TSales_Dan::SpeedButton1Click() {
    // Works the total out again from the lines, so that the checks, the question and the header
    // use a current figure.
    MemTableEh1AfterPost();
    FlatButton2Click();
    // The save posts a document whoever opened the window.
    if (!right(21)) {
        ui::showMessage(QStringLiteral("您没有21权限!"));
        return;
    }
    // When this returns true the save ends here. The callback clears the document and refreshes
    // the figures, the same steps that close a finished save.
    if (number_->doubtEndsSave([this] {
            ToolButton2Click();
            context_.figuresChanged();
        }))
        return;
    if (!saveChecks()) return;

    const QString name = RzButtonEdit1->text();
    std::optional<sales::NewCustomer> newCustomer;
    // No code means the name was typed and not chosen from the search. It is looked up by its
    // exact name; if none is found, the operator decides whether a new customer is created.
    // newCustomer stays empty for a known one.
    if (Label9->text().isEmpty()) {
        try {
            // Of several customers with one name, the oldest.
            Label9->setText(db::Query::scalar(context_.ConnStr,
                                              QStringLiteral("select 客户编号 from 客户表 where 客户名称=:name "
                                                             "order by ID limit 1"),
                                              {{QStringLiteral("name"), name}})
                                .asString());
        } catch (const db::DbError& e) {
            ui::showFailure(QStringLiteral("查询客户失败。"), e.message());
            return;
        }
        if (Label9->text().isEmpty()) {
            JiaLabel->setText(context_.DanjiaCaption);
            if (ui::ask(QStringLiteral("新客户，是否创建并保存此客户资料？")) != ui::Answer::Yes) return;
            newCustomer = sales::NewCustomer{context_.CustCodeDigits, context_.DanjiaCaption};
        }
    }

    shell::Numbering n = numbering();
    QString number = RzEdit1->text();
    try {
        // The reservation is looked up again just before saving. If it is gone, a new number is
        // drawn and the save stops, so the operator sees the new number before pressing save
        // again.
        if (!sales::reservedHeaderRow(context_.ConnStr, number)) {
            number_->redrawTaken();
            return;
        }
    } catch (const db::DbError& e) {
        ui::showFailure(QStringLiteral("保存失败：无法读取单号。"), e.message());
        return;
    }
    if (ui::ask(QStringLiteral("购货单位：") + name + QStringLiteral("，已付金额：") + text2->text() +
                    QStringLiteral("，本次总额：") + RzNumericEdit1->text() +
                    QStringLiteral("，请确认，单据将保存在[销售明细]。"),
                ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;

    sales::SalesHeader h;
    h.number = number;
    h.date = RzDateTimeEdit1->date().toString(Qt::ISODate);
    h.customerName = name;
    h.customerCode = Label9->text();
    h.address = FlatEdit1->text();
    h.phone = FlatEdit2->text();
    h.contact = FlatDBEdit3->text();
    h.priceType = JiaLabel->text();
    h.warehouse = FlatComboBox2->currentText();
    h.salesperson = FlatComboBox5->currentText();
    h.account = FlatComboBox6->currentText();
    h.note = FlatComboBox4->currentText();
    h.summary = edit1->currentText();
    h.shipping = RzComboBox1->currentText();
    h.freight = freight_->value();
    h.discountAmount = discountAmount();
    h.paid = paid();
    h.total = total_;
    h.balance = balance_;
    h.posted = RzCheckBox1->isChecked();

    // Blocks a second click during the save and tells releaseUnsavedReservation to leave the
    // number alone. It must be enabled again on the error path as well as on success.
    SpeedButton1->setEnabled(false);
    sales::SaveResult result;
    try {
        result = sales::saveSalesDocument(n, h, *MemTableEh1, newCustomer);
    } catch (const db::DbError& e) {
        SpeedButton1->setEnabled(true);
        // Apart from an outcome in doubt, an error means nothing was saved, and the document stays
        // open for another try.
        if (e.kind() != db::DbError::Kind::InDoubt) {
            ui::showFailure(e.forPerson(QStringLiteral("保存销售单失败，单据没有保存。")), e.message());
            return;
        }
        // Taken, the document goes on as saved; else it stays as it is.
        if (!number_->learnSaved().value_or(false)) return;
        result = sales::SaveResult::Saved;
    }
    SpeedButton1->setEnabled(true);
    if (result == sales::SaveResult::NumberTaken) {
        number_->redrawTaken();
        return;
    }
    // Set before printing, because printHeader takes the customer code from this label.
    Label9->setText(h.customerCode);
    if (context_.AutoPrintOnSave && right(26)) printDocument(QStringLiteral("打印"));
    context_.AddLog(QStringLiteral("新建销售单，单号：") + number);
    ui::showMessage(QStringLiteral("保存完毕!"));
    ToolButton2Click();
    context_.figuresChanged();
}
