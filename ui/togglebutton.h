#pragma once

#include <QPushButton>

// A schedule's on/off switch drawn as a push button: value 1 is a green "Aktif", any other
// value a red "Pasif". A click turns it to 1, or from 1 to 0.
class ToggleButton : public QPushButton {
    Q_OBJECT
public:
    explicit ToggleButton(QWidget* parent = nullptr);

    int value() const { return current; }
    // Takes a stored value as it is (a value other than 0 and 1 stays until the next click).
    void setValue(int v);

private:
    void repaintFace();

    int current = 0;
};
