#pragma once

class QCoreApplication;

// Loads Qt's own Turkish texts (standard buttons "Evet", "Hayır", ...). Looks beside the program
// first (a Windows installation carries its own copy), then in Qt's translations folder.
// False when no catalogue was found; the buttons then keep their English texts.
bool loadTurkishTranslations(QCoreApplication& app);
