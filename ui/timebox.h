#pragma once

#include <QLineEdit>

// A time box of the editor: the mask lets any character into its places and keeps the colons
// fixed. A typed colon is taken as the separator a user means: the cursor moves past the next
// fixed colon (or stays, when it has just passed one) and nothing is inserted.
class TimeBox : public QLineEdit {
    Q_OBJECT
public:
    TimeBox(const QString& mask, const QString& initial, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString mask;
};
