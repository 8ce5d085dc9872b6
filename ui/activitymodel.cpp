#include "ui/activitymodel.h"

#include "jobs/activitylog.h"

ActivityModel::ActivityModel(const ActivityLog& log, QObject* parent)
    : QAbstractListModel(parent), log(log), shown(static_cast<int>(log.size())) {
    // Queued from a worker's thread, so the views hear of lines on the window's thread in order.
    connect(&log, &ActivityLog::lineAdded, this, &ActivityModel::lineAdded);
}

int ActivityModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown;
}

QVariant ActivityModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    return log.line(index.row());
}

void ActivityModel::lineAdded() {
    // The list has appended already; the views learn of every line not yet announced.
    const int total = static_cast<int>(log.size());
    if (total <= shown) return;
    beginInsertRows(QModelIndex(), shown, total - 1);
    shown = total;
    endInsertRows();
}
