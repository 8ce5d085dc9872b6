#include "jobs/mail/mailmessage.h"

namespace {
QString oneLine(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        s += (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
                 ? QChar(u' ')
                 : c;
    return s.simplified();
}

bool plain(char c) {
    return (c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t';
}

QByteArray hex(uchar c) {
    static const char digits[] = "0123456789ABCDEF";
    return QByteArray("=") + digits[c >> 4] + digits[c & 15];
}
} // namespace

QByteArray encodeSubject(const QString& text) {
    // Each encoded word holds whole characters: at most 45 bytes, 60 base64 characters, so that
    // "=?UTF-8?B?" + 60 + "?=" with the folding blank stays within 76; the first shares its line
    // with "Subject: ".
    const QString s = oneLine(text);
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QString ch(s[i]);
        if (s[i].isHighSurrogate() && i + 1 < s.size()) ch += s[++i];
        const QByteArray bytes = ch.toUtf8();
        if (chunk.size() + bytes.size() > (words.isEmpty() ? 39 : 45)) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty()) words << chunk;
    QByteArray out;
    for (const QByteArray& w : words) {
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray quotedPrintable(const QString& text) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out;
    const QList<QByteArray> lines = normal.toUtf8().split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const bool last = i + 1 == line.size();
            QByteArray piece;
            // A blank at a line's end and a dot at its start are encoded: mail relays may drop
            // the one and take the other for the end of the message.
            if (!plain(c) || ((c == ' ' || c == '\t') && last) || (c == '.' && current.isEmpty()))
                piece = hex(uchar(c));
            else
                piece = QByteArray(1, c);
            // A soft break keeps every line within 76 characters, "=" included.
            if (current.size() + piece.size() > (last ? 76 : 75)) {
                out += current + "=\r\n";
                current.clear();
                if (piece == ".") piece = hex(uchar('.'));
            }
            current += piece;
        }
        out += current;
        if (n + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

QByteArray mailDate(const QDateTime& when) {
    // A message without a time of its own carries the time it is made.
    const QDateTime t = when.isValid() ? when : QDateTime::currentDateTime();
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = t.date();
    const int offset = t.offsetFromUtc() / 60;
    const int a = offset < 0 ? -offset : offset;
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()).rightJustified(2, '0') + ' ' +
           months[d.month() - 1] + ' ' + QByteArray::number(d.year()) + ' ' +
           t.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + (offset < 0 ? '-' : '+') +
           QByteArray::number(a / 60).rightJustified(2, '0') + QByteArray::number(a % 60).rightJustified(2, '0');
}

QByteArray formatMessage(const MailMessage& m) {
    // The settings refuse such addresses; a header is never ended by one anyway.
    const auto address = [](const QString& a) { return oneLine(a).remove(QLatin1Char(' ')).toUtf8(); };
    QByteArray to;
    for (const QString& r : m.to)
        to += (to.isEmpty() ? "" : ", ") + address(r);
    QByteArray out;
    out += "From: Ruradiz <" + address(m.from) + ">\r\n";
    out += "To: " + to + "\r\n";
    out += "Subject: " + encodeSubject(m.subject) + "\r\n";
    out += "Date: " + mailDate(m.date) + "\r\n";
    out += "Message-ID: <" + address(m.messageId) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "\r\n";
    out += quotedPrintable(m.body) + "\r\n";
    return out;
}
