#pragma once

#include <QWidget>
#include <array>

class JobContext;
struct SystemTables;
class QLineEdit;
class QPushButton;

// frm_ftp, "FTP Parametreleri": the FTP connection settings and the two local folders of the
// integration files, on the first row of the ftpparam table the main window holds open.
// Not modal; several may be open, and the later save wins.
class ftp_param : public QWidget {
    Q_OBJECT
public:
    // Re-reads ftpparam and fills the boxes from its first row, each value trimmed. When the table
    // cannot be read the error is shown and loaded() is false: the caller closes the dialog rather
    // than offer empty boxes that would look like an empty configuration.
    ftp_param(JobContext& c, SystemTables& t, QWidget* parent = nullptr);
    bool loaded() const { return isLoaded; }

    // Text1..Text6: server, login, password, export folder, import folder, target folder.
    QLineEdit* box(int n) const { return boxes.at(n - 1); }
    QPushButton* saveButton() const { return Command1; }
    QPushButton* cancelButton() const { return Command2; }

    // "KAYDET": writes the trimmed boxes (appending the row when the table is empty), sends, closes.
    // A send that stores nothing shows the error instead and keeps the dialog open as typed.
    void save();

private:
    void load();

    JobContext& c;
    SystemTables& t;
    bool isLoaded = false;
    std::array<QLineEdit*, 6> boxes{};
    QPushButton* Command1;
    QPushButton* Command2;
};
