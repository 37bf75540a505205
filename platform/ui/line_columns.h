#pragma once
#include "platform/ui/mem_table.h"
#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>
#include <QString>

namespace ui {

// A document grid's view of its line table (its source model): the columns' captions, and only
// the designed columns editable.
class LineColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QHash<int, QString> captions;
    QSet<int> editable;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && captions.contains(section))
            return captions.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    // Pairs of a line field and its caption.
    void setCaptions(const QStringList& fieldCaptionPairs) {
        const auto* table = static_cast<const MemTable*>(sourceModel());
        for (qsizetype i = 0; i + 1 < fieldCaptionPairs.size(); i += 2)
            captions.insert(table->fieldIndex(fieldCaptionPairs[i]), fieldCaptionPairs[i + 1]);
        emit headerDataChanged(Qt::Horizontal, 0, table->columnCount() - 1);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        return editable.contains(index.column()) ? f : f & ~Qt::ItemIsEditable;
    }
    // A refused value is said under the column's caption, as the grid shows it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override {
        if (role != Qt::EditRole) return QIdentityProxyModel::setData(index, value, role);
        return static_cast<MemTable*>(sourceModel())
            ->editCell(mapToSource(index), value, headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    }
};

}  // namespace ui
