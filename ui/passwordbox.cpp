#include "ui/passwordbox.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {
// A style sheet's lineedit-password-character on the box is lost when an ancestor's style sheet
// came first, so the character comes from the box's own style.
class AsteriskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
} // namespace

void showAsAsterisks(QLineEdit* box) {
    auto* style = new AsteriskStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}
