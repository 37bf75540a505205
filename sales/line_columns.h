#pragma once
#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>

namespace sales {

// A line grid's view of its line table: the columns' captions, and only the
// columns named editable can be edited.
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
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        return editable.contains(index.column()) ? f : f & ~Qt::ItemIsEditable;
    }
};

}  // namespace sales
