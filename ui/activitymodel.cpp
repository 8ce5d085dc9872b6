#include "ui/activitymodel.h"

#include "jobs/assistant.h"

ActivityModel::ActivityModel(const Assistant& a, QObject* parent)
    : QAbstractListModel(parent), a(a), shown(static_cast<int>(a.lines().size())) {
    connect(&a, &Assistant::lineAdded, this, &ActivityModel::lineAdded);
}

int ActivityModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown;
}

QVariant ActivityModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    return a.activityLog().line(index.row());
}

void ActivityModel::lineAdded() {
    // The assistant has appended already; the views learn of every line not yet announced.
    const int total = static_cast<int>(a.activityLog().size());
    if (total <= shown) return;
    beginInsertRows(QModelIndex(), shown, total - 1);
    shown = total;
    endInsertRows();
}
