#pragma once

#include <QAbstractListModel>

class ActivityLog;

// List1: the activity list as a model, so a view only draws the lines in sight however long the
// list grows. Lines are only ever appended, on any thread; the model learns of them on its own.
class ActivityModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ActivityModel(const ActivityLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void lineAdded();

    const ActivityLog& log;
    int shown = 0; // lines the views know of
};
