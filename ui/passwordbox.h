#pragma once

class QLineEdit;

// The box shows each typed character as "*", whatever style or style sheet its window has.
void showAsAsterisks(QLineEdit* box);
