#pragma once
#include <QAbstractItemModel>
#include <QObject>

namespace ui {

// Calls `react` whenever the rows or values of `model` change (rows added or
// removed, a value written, the whole model replaced), for as long as
// `context` lives: what a document's totals and a grid's footer follow.
template <typename React>
void onContentChanged(const QAbstractItemModel* model, const QObject* context, React react) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, react);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, react);
    QObject::connect(model, &QAbstractItemModel::dataChanged, context, react);
    QObject::connect(model, &QAbstractItemModel::modelReset, context, react);
}

}  // namespace ui
