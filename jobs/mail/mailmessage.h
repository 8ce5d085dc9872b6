#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One message as it goes on the wire. The texts may hold anything (a company name, an error text
// with line breaks): only the addresses come into a header as they are, and those are checked
// by the settings; the subject is one encoded line, the body quoted-printable.
struct MailMessage {
    QString from;
    QStringList to;
    QString subject;
    QString body;
    QDateTime date;
    QString messageId; // without the angle brackets
};

// The whole RFC 5322 message, lines ended by CRLF, 7-bit throughout.
QByteArray formatMessage(const MailMessage& m);

// The subject as RFC 2047 encoded words of UTF-8 (base64), folded to lines of at most 76
// characters; line breaks and other control characters in the text become blanks first.
QByteArray encodeSubject(const QString& text);
// UTF-8 quoted-printable (RFC 2045): CRLF line ends, lines of at most 76 characters.
QByteArray quotedPrintable(const QString& text);
// The date header's form: "Mon, 04 Jan 2027 11:00:00 +0300".
QByteArray mailDate(const QDateTime& t);
