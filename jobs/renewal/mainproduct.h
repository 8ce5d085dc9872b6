#pragma once

// The main product counts as running while its main window or its login window exists.
bool mainProductRunning();
