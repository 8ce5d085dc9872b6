#pragma once

#include <QString>
#include <stdexcept>

// An error from the server or the client library, with its number and message.
class DbError : public std::runtime_error {
public:
    DbError(int number, QString message)
        : std::runtime_error(message.toStdString()), number(number), message(std::move(message)) {}

    // "Error No (" + number + ") : " + message
    QString display() const { return QStringLiteral("Error No (%1) : %2").arg(number).arg(message); }

    int number;
    QString message;
};
