#pragma once

// Shows the program's messages in a QMessageBox with an OK button alone, modal over the
// window in front, and returns once the user has dismissed it.
void InstallQtMessageBoxHandler();
