#pragma once

#include <QString>

class Assistant;
class DbError;

// How the credit push reports.

// "[" dd/mm/yyyy "] [" hh:mm:ss "] " + firma + text, appended to the activity list.
void creditLine(Assistant& a, const QString& firma, const QString& text);
// The "Hata Uyarısı" message box of an error.
void errorBox(Assistant& a, const DbError& e);
// The component's notice "DLL kurulumu yapılmamış", 0.8 seconds.
void dllNotice(Assistant& a);
