// Rendering a one-page sales document (the shipped template, 20 lines) to PDF.
#include "platform/report/report.h"
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<QStandardItemModel> twentyLines() {
    auto model = std::make_unique<QStandardItemModel>(0, 6);
    model->setHorizontalHeaderLabels({QStringLiteral("pinming"), QStringLiteral("guige"),
                                      QStringLiteral("danwei"), QStringLiteral("shuliang"),
                                      QStringLiteral("shijia"), QStringLiteral("xiaoji")});
    for (int i = 1; i <= 20; ++i) {
        QList<QStandardItem*> row;
        for (const QVariant& v : {QVariant(QStringLiteral("商品%1").arg(i)), QVariant(QStringLiteral("红/XL")),
                                  QVariant(QStringLiteral("件")), QVariant(double(i)), QVariant(12.5),
                                  QVariant(12.5 * i)}) {
            auto* item = new QStandardItem;
            // Stored as QVariants under the edit role, quantities and prices stay doubles instead
            // of becoming text.
            item->setData(v, Qt::EditRole);
            row << item;
        }
        model->appendRow(row);
    }
    return model;
}

void BM_SalesDocumentToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const auto lines = twentyLines();
    report::Report r;
    if (!r.loadFromFile(QStringLiteral(SHOP_TEMPLATES_DIR "/销售单格式/销售单-简单.fr3"))) {
        // SkipWithError marks the run as failed but does not leave the function; the return keeps
        // the export from running without a template.
        state.SkipWithError("template missing");
        return;
    }
    // The report gets a bare pointer while lines keeps ownership; lines is declared before r and
    // so is destroyed after it.
    r.setDataSet(QStringLiteral("SalesMainDB"), lines.get());
    r.setValueCallback([](const QString& name) {
        return name == QStringLiteral("公司名称") ? QVariant(QStringLiteral("星光百货")) : QVariant();
    });
    const QString pdf = dir.filePath(QStringLiteral("sales.pdf"));
    for (auto _ : state)
        if (!r.exportPdf(pdf)) state.SkipWithError("export failed");
}
BENCHMARK(BM_SalesDocumentToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
