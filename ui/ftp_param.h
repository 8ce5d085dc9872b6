#pragma once

#include <QWidget>
#include <array>

class Assistant;
class QLineEdit;
class QPushButton;

// frm_ftp, "FTP Parametreleri": the FTP connection settings and the two local folders of the
// integration files, on the first row of the ftpparam table the main window holds open.
// Not modal; several may be open, and the later save wins.
class ftp_param : public QWidget {
    Q_OBJECT
public:
    // Re-reads ftpparam and fills the boxes from its first row, each value trimmed.
    explicit ftp_param(Assistant& a, QWidget* parent = nullptr);

    // Text1..Text6: server, login, password, export folder, import folder, target folder.
    QLineEdit* box(int n) const { return boxes.at(n - 1); }
    QPushButton* saveButton() const { return Command1; }
    QPushButton* cancelButton() const { return Command2; }

    // "KAYDET": writes the trimmed boxes (appending the row when the table is empty), sends, closes.
    void save();

private:
    void load();

    Assistant& a;
    std::array<QLineEdit*, 6> boxes{};
    QPushButton* Command1;
    QPushButton* Command2;
};
