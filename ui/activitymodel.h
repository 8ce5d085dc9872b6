#pragma once

#include <QAbstractListModel>

class Assistant;

// List1: the activity list of the assistant as a model, so a view only draws the lines in sight
// however long the list grows. Lines are only ever appended.
class ActivityModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ActivityModel(const Assistant& a, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void lineAdded();

    const Assistant& a;
    int shown = 0; // lines the views know of
};
