#pragma once

#include <QTimer>
#include <QWidget>

class Assistant;
class JobContext;
class QLineEdit;
class QPushButton;

// The renewal's controls in the main window: the masked service-code box `Text2` and the button
// `eyenileyap`, enabled only while the box holds the service code. The code is checked against
// its stored hash once typing pauses, since the check is slow by design; any change disables
// the button at once.
class RenewalBox : public QWidget {
    Q_OBJECT
public:
    // The code and the question through `c`; the renewal starts where `a` starts the window's work.
    explicit RenewalBox(Assistant& a, QWidget* parent = nullptr);
    // Fills the main window's renewal area with a new box.
    static RenewalBox* placeIn(QWidget* area, Assistant& a);

    QLineEdit* codeBox() const { return Text2; }
    QPushButton* renewButton() const { return eyenileyap; }
    // Time after the last key before the code is checked.
    static constexpr int pauseMs = 400;

private:
    void check();
    void renew();

    const JobContext& c;
    Assistant& a;
    QLineEdit* Text2;
    QPushButton* eyenileyap;
    QTimer pause;
};
