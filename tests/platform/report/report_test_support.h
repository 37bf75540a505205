/*
 * Builds what the report tests feed to a report: template files with a page description in their
 * head, and item models that serve as data sets. The caller keeps the returned model and must hold
 * it while a report uses it.
 */
#pragma once
#include "platform/report/report.h"
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <memory>

// A template of the test's own, written to a temporary file.
inline QString writeTemplate(const QTemporaryDir& dir, const QString& name, const QString& body,
                             const QString& page = QStringLiteral("width:210mm; height:297mm; margins:10mm")) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // Only the body and the page description vary; the text is written as UTF-8.
    f.write((QStringLiteral("<html><head><meta name=\"page\" content=\"") + page +
             QStringLiteral("\"></head><body>") + body + QStringLiteral("</body></html>"))
                .toUtf8());
    return path;
}

// A data set with the given field names and rows.
inline std::unique_ptr<QStandardItemModel> dataSet(const QStringList& fields,
                                                   const std::vector<QVariantList>& rows) {
    // Starts with no rows; the header labels carry the field names that templates refer to.
    auto model = std::make_unique<QStandardItemModel>(0, int(fields.size()));
    model->setHorizontalHeaderLabels(fields);
    for (const auto& row : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& v : row) {
            auto* item = new QStandardItem;
            // Stored as a QVariant and not as text, so a quantity stays a number.
            item->setData(v, Qt::EditRole);
            items << item;
        }
        // The model takes ownership of the items.
        model->appendRow(items);
    }
    return model;
}

// Sales lines as the document forms hand them over.
inline std::unique_ptr<QStandardItemModel> salesLines(int count) {
    // Three lines have quantities 1, 2, 3 and amounts 12.5, 25, 37.5.
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("商品%1").arg(i), QStringLiteral("红/XL"), QStringLiteral("件"),
                        double(i), 12.5, 12.5 * i});
    return dataSet({QStringLiteral("pinming"), QStringLiteral("guige"), QStringLiteral("danwei"),
                    QStringLiteral("shuliang"), QStringLiteral("shijia"), QStringLiteral("xiaoji")},
                   rows);
}
