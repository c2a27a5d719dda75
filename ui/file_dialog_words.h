// Chinese words for the parts of Qt's file dialog that Qt's own translation leaves in
// English: the kind column says "Folder" for a directory without this.
#pragma once

namespace ui {

// Installs the words once per application (later calls do nothing). Call before a file
// dialog opens.
void installFileDialogWords();

}  // namespace ui
